/*
 * Checks the decimal parsers and the saturating addition at their edges: a table sends each text
 * through both the 16-bit and the 64-bit parser, so that the two results for one text stand side
 * by side, and a second test adds pairs at and around the 64-bit limits.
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
    std::int16_t low_16_bits;
    std::int64_t whole;
  };
  // The 16-bit column holds the low bits of the value before any clamping: 70000 - 65536 = 4464,
  // and 9223372036854775808 is 2^63, whose low bits are 0, though the 64-bit result stops at kMax,
  // whose low bits would read -1.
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

TEST(Decimal, SaturatingAddStaysAtTheLimits) {
  EXPECT_EQ(saturating_add(2, 3), 5);
  EXPECT_EQ(saturating_add(-2, -3), -5);
  EXPECT_EQ(saturating_add(kMax, 1), kMax);
  EXPECT_EQ(saturating_add(kMax - 1, 1), kMax);
  EXPECT_EQ(saturating_add(kMin, -1), kMin);
  EXPECT_EQ(saturating_add(kMax, kMin), -1);
}

}  // namespace
}  // namespace quorveld
