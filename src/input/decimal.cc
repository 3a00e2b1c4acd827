#include "input/decimal.h"

#include <algorithm>
#include <limits>

namespace quorveld {
namespace {

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Skips the white space and the sign; returns true for a minus sign.
bool take_sign(std::string_view& text) {
  while (!text.empty() && is_white_space(text.front())) {
    text.remove_prefix(1);
  }
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
  }
  return false;
}

}  // namespace

std::int16_t parse_decimal_16(std::string_view text) {
  bool negative = take_sign(text);
  // Unsigned arithmetic wraps, which is exactly keeping the low 16 bits.
  std::uint16_t value = 0;
  for (; !text.empty() && is_digit(text.front()); text.remove_prefix(1)) {
    value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(text.front() - '0'));
  }
  if (negative) {
    value = static_cast<std::uint16_t>(0u - value);
  }
  return static_cast<std::int16_t>(value);
}

std::int64_t parse_decimal_64(std::string_view text) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // Eighteen digits always fit; only a longer number needs the limit checks.
  constexpr std::size_t kSafeDigits = 18;
  bool negative = take_sign(text);
  std::size_t safe = std::min(text.size(), kSafeDigits);
  std::size_t at = 0;
  std::int64_t value = 0;
  for (; at < safe && is_digit(text[at]); ++at) {
    value = value * 10 + (text[at] - '0');
  }
  if (negative) {
    value = -value;
  }
  // Accumulated towards the sign, so that the most negative value fits too.
  for (; at < text.size() && is_digit(text[at]); ++at) {
    int digit = text[at] - '0';
    if (negative) {
      value = value < (kMin + digit) / 10 ? kMin : value * 10 - digit;
    } else {
      value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
  }
  return value;
}

}  // namespace quorveld
