/*
 * Checks the plain-text screen of write_ascii_bulletin byte for byte. The constants and inside()
 * make single rows, box() stacks them into the expected screen, and same_rows compares that list
 * with the file. Padding is written out in the expected data rather than computed, so the centring
 * under test is not repeated here. The last test puts the top and bottom texts around the same
 * box.
 */
#include "bulletins/ascii_bulletin.h"

#include <gtest/gtest.h>

#include "support/rows.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

std::string ascii_of(const Config& config, const LogStats& stats) {
  return write_ascii_bulletin(named_fields(config, stats));
}

// A row of an inner box: 8 spaces, the outer and the inner frame line, the
// 57 columns, the inner and the outer frame line.
std::string inside(const std::string& columns) {
  return sp(8) + kB3 + " " + kB3 + columns + kB3 + " " + kB3 + kEnd;
}
// 61 is the 57 text columns, the two inner frame lines and a blank beside each. With 8 blanks and
// two corners that makes 71.
const std::string kRow1 = sp(8) + kDA + repeat(61, '\xC4') + kBF + kEnd;
const std::string kInnerTop = sp(8) + kB3 + " " + kDA + repeat(57, '\xC4') + kBF + " " + kB3 + kEnd;
const std::string kInnerBottom =
    sp(8) + kB3 + " " + kC0 + repeat(57, '\xC4') + kD9 + " " + kB3 + kEnd;
const std::string kRow16 = sp(8) + kC0 + repeat(61, '\xC4') + kD9 + kEnd;

// The 16 rows of the box with the given centred titles, period and totals.
Rows box(const std::string& title1, const std::string& title2, const std::string& period,
         const std::vector<std::string>& totals) {
  // Titles and totals have to come in already padded to 57 columns; the period gets 5 blanks on
  // each side here, whatever its length.
  Rows rows = {{"1", kRow1},
               {"2", kInnerTop},
               {"3", inside(title1)},
               {"4", inside(title2)},
               {"5", inside(sp(5) + period + sp(5))},
               {"6", kInnerBottom},
               {"7", kInnerTop}};
  // Rows 8 to 14, so seven totals are expected: the labels after them are fixed at 15 and 16.
  for (std::size_t i = 0; i < totals.size(); ++i) {
    rows.push_back({std::to_string(8 + i), inside(totals[i])});
  }
  rows.push_back({"15", kInnerBottom});
  rows.push_back({"16", kRow16});
  return rows;
}

const std::string kPeriod = "From 21Dec26 at 03:15:02 to 24Dec26 at 03:15:16";
// An odd blank goes to the right: "0 Total Inbound Messages" has 24 characters and leaves 33,
// split into 16 and 17.
const std::vector<std::string> kZeroTotals = {
    sp(16) + "0 Total Inbound Messages" + sp(17),  sp(16) + "0 Total Outbound Messages" + sp(16),
    sp(19) + "0 Echomail Imported" + sp(19),       sp(19) + "0 Echomail Exported" + sp(19),
    sp(19) + "0 Netmail Imported" + sp(20),        sp(19) + "0 Netmail Exported" + sp(20),
    sp(16) + "0 Unknown Messages Dumped" + sp(16),
};

TEST(AsciiScreen, DrawsTheBoxWithEveryRow71ColumnsWide) {
  std::string file = ascii_of(titled("A", "B"), period_stats());
  EXPECT_TRUE(
      same_rows(file, box(sp(28) + "A" + sp(28), sp(28) + "B" + sp(28), kPeriod, kZeroTotals)));
  for (std::size_t at = 0, row = 1; at < file.size(); ++row) {
    std::size_t end = file.find("\r\n", at);
    EXPECT_EQ(end - at, 71u) << "row " << row;
    at = end + 2;
  }
}

TEST(AsciiScreen, CentresTitlesAndTotalsAsPrinted) {
  Config config = titled(std::string(57, 'T'), "");
  LogStats stats = period_stats();
  // The whole number counts towards the width, its sign too: 1234567 makes a text of 30
  // characters, so 13 and 14 blanks, and -42 one of 27, so 15 and 15.
  stats.inbound = 1234567;
  stats.outbound = -42;
  // The largest 64-bit total has 19 digits. Its text of 43 characters still leaves 7 blanks on
  // each side.
  stats.dumped = 9223372036854775807;
  std::vector<std::string> totals = kZeroTotals;
  totals[0] = sp(13) + "1234567 Total Inbound Messages" + sp(14);
  totals[1] = sp(15) + "-42 Total Outbound Messages" + sp(15);
  totals[6] = sp(7) + "9223372036854775807 Unknown Messages Dumped" + sp(7);
  EXPECT_TRUE(
      same_rows(ascii_of(config, stats), box(std::string(57, 'T'), sp(57), kPeriod, totals)));
}

TEST(AsciiScreen, AnEmptyLogLeavesThePeriodTextsEmpty) {
  std::string file = ascii_of(titled("A", "B"), LogStats());
  Rows rows = box(sp(28) + "A" + sp(28), sp(28) + "B" + sp(28), "From  at  to  at ", kZeroTotals);
  // 8 + 3 + 5 + 17 + 5 + 3 = 41 columns and the line end. The period shrinks from 47 to 17
  // characters and nothing pads it back, so the right frame lines stand 30 columns further left
  // than in the other rows.
  EXPECT_EQ(rows[4].bytes.size(), 41u + 2);
  EXPECT_TRUE(same_rows(file, rows));
}

TEST(AsciiScreen, TextsAreValuesNotTemplates) {
  Config config = titled("100% %s %d", "B");
  LogStats stats = period_stats();
  // Seven characters, as many as a real date, so the row keeps its 71 columns; it ends in a lone
  // %, which has to come out unchanged too.
  stats.start_date = "%s%s%s%";
  std::string file = ascii_of(config, stats);
  EXPECT_TRUE(same_rows(file, box(sp(23) + "100% %s %d" + sp(24), sp(28) + "B" + sp(28),
                                  "From %s%s%s% at 03:15:02 to 24Dec26 at 03:15:16", kZeroTotals)));
}

TEST(AsciiScreen, TopAndBottomTexts) {
  // An empty top text still writes its line end, while an empty bottom text writes nothing at all.
  // NONE is matched exactly, so a trailing blank or lower case makes it a text.
  const TextsCase cases[] = {
      {"both NONE", "NONE", "NONE", {}, {}},
      {"both empty", "", "", {{"top", kEnd}}, {}},
      {"NONE with a blank is text",
       "NONE ",
       "NONE ",
       {{"top", "NONE " + kEnd}},
       {{"bottom", "NONE "}}},
      {"commands pass raw",
       "\x1b[2J",
       "Press any key",
       {{"top", "\x1b[2J" + kEnd}},
       {{"bottom", "Press any key"}}},
      {"lower-case none is text", "none", "NONE", {{"top", "none" + kEnd}}, {}},
  };
  for (const TextsCase& c : cases) {
    Config config = titled("A", "B");
    config.top_text = c.top;
    config.bottom_text = c.bottom;
    Rows screen = box(sp(28) + "A" + sp(28), sp(28) + "B" + sp(28), kPeriod, kZeroTotals);
    EXPECT_TRUE(same_rows(ascii_of(config, period_stats()), around(c, screen))) << c.name;
  }
}

}  // namespace
}  // namespace quorveld
