// Turning text into numbers. Both conversions skip leading white space
// (space, tab, line feed, vertical tab, form feed, carriage return), accept
// one "+" or "-", and take decimal digits up to the first non-digit; text
// without digits gives 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorveld {

// Keeps the low 16 bits of the value, read as signed: 70000 gives 4464.
std::int16_t parse_decimal_16(std::string_view text);

// Keeps the whole value; beyond the 64-bit range it stays at the limit.
std::int64_t parse_decimal_64(std::string_view text);

// a + b, staying at the 64-bit limit instead of wrapping.
std::int64_t saturating_add(std::int64_t a, std::int64_t b);

}  // namespace quorveld
