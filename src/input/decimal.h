// Turning text into numbers. Both conversions skip leading white space
// (space, tab, line feed, vertical tab, form feed, carriage return), accept
// one "+" or "-", and take decimal digits up to the first non-digit; text
// without digits gives 0.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace quorveld {

// Keeps the low 16 bits of the value, read as signed: 70000 gives 4464.
std::int16_t parse_decimal_16(std::string_view text);

// Keeps the whole value; beyond the 64-bit range it stays at the limit.
std::int64_t parse_decimal_64(std::string_view text);

// Whether a count or a total stands at the 64-bit limit: it went beyond the
// range, and no later count may bring it back to a number it never was.
inline bool at_the_limit(std::int64_t value) {
  return value == std::numeric_limits<std::int64_t>::max() ||
         value == std::numeric_limits<std::int64_t>::min();
}

// a + b, staying at the 64-bit limit instead of wrapping; a total once at
// the limit stays there, and a count at the limit takes the total there.
// Inline, for the scanner's loops.
inline std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  if (at_the_limit(a)) {
    return a;
  }
  std::int64_t sum;
  if (at_the_limit(b) || __builtin_add_overflow(a, b, &sum)) {
    return b < 0 ? std::numeric_limits<std::int64_t>::min()
                 : std::numeric_limits<std::int64_t>::max();
  }
  return sum;
}

}  // namespace quorveld
