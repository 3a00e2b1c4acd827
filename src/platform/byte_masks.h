// Bit masks over 16 bytes at a time, for the hot loops of the text reader and
// the log scanner. One implementation per processor family, chosen by CMake:
// byte_masks_sse2.cc where SSE2 is there, byte_masks_portable.cc elsewhere.
//
// Each function reads the 16 bytes from `bytes` (the keyword mask reads one
// more): callers keep that much readable memory behind what they examine and
// ignore the bits past its end. Log lines are short, so a small step wastes
// less work past a line's end than a wide one.
#pragma once

#include <cstdint>

namespace quorveld {

inline constexpr int kMaskBytes = 16;

// Bit i is set when bytes[i] is a carriage return or a line feed.
std::uint32_t line_end_mask(const char* bytes);

// Bit i is set when bytes[i] is a space and bytes[i + 1] an upper-case ASCII
// letter: every keyword of the log holds such a pair, so only these places
// need comparing.
std::uint32_t keyword_mask(const char* bytes);

}  // namespace quorveld
