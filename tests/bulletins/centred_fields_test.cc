/*
 * Checks the blanks that centre_fields gives for each side of titles and totals in 57 columns, as
 * bare numbers from a table of cases with no screen around them.
 */
#include "bulletins/centred_fields.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorveld {
namespace {

TEST(CentredFields, CentresTitlesAndTotals) {
  struct Case {
    const char* name;
    std::string title1;
    std::int64_t inbound;
    std::int64_t dumped;
    CentredField title1_field;
    CentredField inbound_field;
    CentredField dumped_field;
  };
  // The left side is half of what the text leaves, rounded down, and the right side takes the
  // rest: "AB" leaves 55, so 27 and 28. The smallest 64-bit total has 20 characters with its sign,
  // its text 43, so 7 and 7.
  const Case cases[] = {
      {"title of 57, totals 0", std::string(57, 'x'), 0, 0, {0, 0}, {16, 17}, {16, 16}},
      {"empty title", "", 0, 0, {28, 29}, {16, 17}, {16, 16}},
      {"inbound 1 234 567", "A", 1234567, 9, {28, 28}, {13, 14}, {16, 16}},
      {"a negative total counts its sign", "AB", -5, -1234567, {27, 28}, {16, 16}, {12, 13}},
      {"the widest total still fits",
       "A",
       std::numeric_limits<std::int64_t>::min(),
       0,
       {28, 28},
       {7, 7},
       {16, 16}},
  };
  for (const Case& c : cases) {
    // Fresh objects for each case keep the unset totals at 0, which the fixed widths below rely
    // on.
    Config config;
    config.title1 = c.title1;
    config.title2 = "B";
    LogStats stats;
    stats.inbound = c.inbound;
    stats.dumped = c.dumped;
    CentredFields fields = centre_fields(named_fields(config, stats));
    EXPECT_EQ(fields.title1.left, c.title1_field.left) << c.name;
    EXPECT_EQ(fields.title1.right, c.title1_field.right) << c.name;
    EXPECT_EQ(fields.title2.left, 28) << c.name;
    EXPECT_EQ(fields.totals[0].left, c.inbound_field.left) << c.name;
    EXPECT_EQ(fields.totals[0].right, c.inbound_field.right) << c.name;
    EXPECT_EQ(fields.totals[6].left, c.dumped_field.left) << c.name;
    EXPECT_EQ(fields.totals[6].right, c.dumped_field.right) << c.name;
    // Outbound, echomail and netmail rows are 0 here: widths 25, 19, 19, 18, 18.
    EXPECT_EQ(fields.totals[1].left + fields.totals[1].right, 57 - 25) << c.name;
    EXPECT_EQ(fields.totals[2].left, 19) << c.name;
    // 18 characters leave 39 blanks, so 19 on the left and 20 here.
    EXPECT_EQ(fields.totals[4].right, 20) << c.name;
  }
}

}  // namespace
}  // namespace quorveld
