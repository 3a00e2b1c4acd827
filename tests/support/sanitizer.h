// Whether the tests and the program they run are built with
// AddressSanitizer, which some tests must allow for: an address-space limit
// means nothing to it, its leak check cannot run under a tracer, and it must
// be the first library a program loads.
#pragma once

namespace quorveld::testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderSanitizer = true;
#else
inline constexpr bool kUnderSanitizer = false;
#endif
#else
inline constexpr bool kUnderSanitizer = false;
#endif

}  // namespace quorveld::testing_support
