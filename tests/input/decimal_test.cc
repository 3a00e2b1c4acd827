/*
 * Checks the two decimal parsers and the saturating add against tables of worked cases, where text
 * that is no number reads as 0 and parsing stops at the first character that is no digit.
 */
#include "input/decimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorveld {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(Decimal, Conversions) {
  struct Case {
    const char* text;
    // The exact value wrapped to 16 bits, not the clamped one: 70000 - 65536 = 4464, and
    // 9223372036854775808 leaves 0 although the 64-bit result stops at kMax, whose low bits would
    // give -1.
    std::int16_t low_16_bits;
    std::int64_t whole;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"44", 44, 44},
      {" 44", 44, 44},
      {"\t\n\v\f\r 7", 7, 7},
      {"1x", 1, 1},
      {"letters", 0, 0},
      {"+12", 12, 12},
      {"-12", -12, -12},
      {"- 12", 0, 0},
      {"+-1", 0, 0},
      {"70000", 4464, 70000},
      {"40000", -25536, 40000},
      {"123456", -7616, 123456},
      {"-32768", -32768, -32768},
      {"65536", 0, 65536},
      {"9223372036854775800", -8, kMax - 7},
      {"9223372036854775807", -1, kMax},
      {"9223372036854775808", 0, kMax},
      {"99999999999999999999999", -1, kMax},
      {"-9223372036854775800", 8, kMin + 8},
      {"-9223372036854775808", 0, kMin},
      {"-99999999999999999999999", 1, kMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_decimal_16(c.text), c.low_16_bits) << '"' << c.text << '"';
    EXPECT_EQ(parse_decimal_64(c.text), c.whole) << '"' << c.text << '"';
  }
}

// A total that reached a limit stays there, and a count at a limit takes
// the total there, whatever comes after.
TEST(Decimal, SaturatingAddStaysAtTheLimits) {
  struct Case {
    // Operand order matters: with both at opposite limits the total wins, so kMax and kMin give
    // kMax, but kMin and kMax give kMin.
    std::int64_t total, count, sum;
  };
  const Case cases[] = {
      {2, 3, 5},          {-2, -3, -5},     {kMax, 1, kMax}, {kMax - 1, 1, kMax},
      {kMin, -1, kMin},   {kMax, -5, kMax}, {kMin, 5, kMin}, {kMax, kMin, kMax},
      {kMin, kMax, kMin}, {-5, kMax, kMax}, {5, kMin, kMin}, {kMax - 1, -1, kMax - 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saturating_add(c.total, c.count), c.sum) << c.total << " + " << c.count;
  }
}

}  // namespace
}  // namespace quorveld
