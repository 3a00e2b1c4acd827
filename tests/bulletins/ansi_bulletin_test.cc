/*
 * Checks the coloured screen that write_ansi_bulletin returns as one string, by cutting it into
 * rows and colour sequences. Each test sets up a Config, sends it with ansi_stats() through
 * ansi_of, and looks at the result with rows_of or sequences_of or compares it whole with
 * same_rows. The row tests count on 19 rows with no text above or below, so an index is the row
 * number less one. The tests share constants but no changing state, so their order does not
 * matter.
 */
#include "bulletins/ansi_bulletin.h"

#include <gtest/gtest.h>

#include "support/rows.h"
#include "support/terminal_columns.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

const std::string kEsc = "\x1b";
// Background 40 is black. Each row has to end with it, so that the band's colour stops at column
// 75.
const std::string kBlack = kEsc + "[40m";

// The period, with a three-digit and a negative total among the zeros.
LogStats ansi_stats() {
  LogStats stats = period_stats();
  stats.inbound = 142;
  stats.netmail_exported = -3;
  return stats;
}

std::string ansi_of(const Config& config, const LogStats& stats) {
  return write_ansi_bulletin(named_fields(config, stats));
}

// The rows of a file without their line ends.
std::vector<std::string> rows_of(const std::string& file) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  for (std::size_t end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2) {
    rows.push_back(file.substr(at, end - at));
  }
  // A last row without a line end is kept, but a file that ends with one gets no empty row after
  // it.
  if (at < file.size()) {
    rows.push_back(file.substr(at));
  }
  return rows;
}

// Every colour sequence of a file, in order.
std::vector<std::string> sequences_of(const std::string& file) {
  std::vector<std::string> found;
  for (std::size_t at = 0; (at = file.find("\x1b[", at)) != std::string::npos; ++at) {
    std::size_t end = file.find_first_of("mC", at);
    // The search has to stop at C as well, the end of a cursor move: otherwise ESC[2C would run on
    // to the next m and be reported as a colour.
    if (file[end] == 'm') {
      found.push_back(file.substr(at, end - at + 1));
    }
  }
  return found;
}

const std::string kPeriod = "From 21Dec26 at 03:15:02 to 24Dec26 at 03:15:16";

// The bulletin's whole bytes are checked against the golden file of the
// bundled example (tests/run/program_test.cc); these check what the layout
// promises whatever the content.
TEST(AnsiScreen, EveryRowSpans75Columns) {
  // Title 1 fills the 57 text columns and title 2 leaves them blank, the two extremes of padding.
  Config config = titled(std::string(57, 'T'), "");
  std::vector<std::string> rows = rows_of(ansi_of(config, ansi_stats()));
  ASSERT_EQ(rows.size(), 19u);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // A cursor move counts as the columns it skips: row 18 prints 12 columns and skips 63, which
    // makes 75.
    EXPECT_EQ(columns_of(rows[row]), 75) << "row " << row + 1;
    EXPECT_TRUE(rows[row].ends_with(kBlack)) << "row " << row + 1;
  }
}

TEST(AnsiScreen, AllColoursZero) {
  Config config = titled("A", "B");
  for (const std::string& sequence : sequences_of(ansi_of(config, ansi_stats()))) {
    // Three numbers are reset, attribute and background; with four, the text colour stands before
    // the background. A zero is written as a digit, not left out.
    EXPECT_TRUE(sequence == "\x1b[0;0;0m" || sequence == "\x1b[0;0;0;0m" || sequence == kBlack)
        << ::testing::PrintToString(sequence);
  }
}

TEST(AnsiScreen, CarriesTheColoursAsConfigured) {
  Config config = titled("Mail", "");
  // Band (1, 44), box (0, 46), and the rest distinct, one of them out of
  // range and one negative: the ANSI bulletin never translates.
  for (int k = 2; k < 18; ++k) {
    // Pair k is values 2k and 2k + 1, attribute then code. The code 30 + k tells the pairs apart:
    // a 34 in a row below can come from pair 4 alone.
    config.colours.values[2 * k] = static_cast<std::int16_t>(k % 2);
    config.colours.values[2 * k + 1] = static_cast<std::int16_t>(30 + k);
  }
  config.colours.values[0] = 1;
  config.colours.values[1] = 44;
  config.colours.values[2] = 0;
  config.colours.values[3] = 46;
  // The code of pair 17, the last one; it replaces the 47 from the loop.
  config.colours.values[35] = -7;
  std::vector<std::string> rows = rows_of(ansi_of(config, ansi_stats()));
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[0], sp(3) + "\x1b[0;1;44m" + sp(72) + kBlack) << "row 1, the band";
  const std::string left = sp(3) + "\x1b[0;1;44m" + sp(3) + "\x1b[0;0;46m ";
  const std::string right = "\x1b[2C\x1b[0;1;44m  " + kBlack;
  // Each frame side has its own pair: 2 and 4 on the left, 5 and 3 on the right. "Mail" leaves 53
  // columns, 26 before it and 27 after. In all, 7 + 3 + 57 + 4 + 2 + 2 = 75.
  EXPECT_EQ(rows[3], left + "\x1b[0;0;32;46m\xB3 \x1b[0;0;34;46m\xB3\x1b[0;0;38;46m" + sp(26) +
                         "Mail" + sp(27) + "\x1b[0;1;35;46m\xB3 \x1b[0;1;33;46m\xB3 " + right)
      << "row 4, title 1 in pair 8 inside both frames";
  EXPECT_EQ(rows[5], left + "\x1b[0;0;32;46m\xB3 \x1b[0;0;34;46m\xB3" + sp(5) + "\x1b[0;0;40;46m" +
                         kPeriod + sp(5) + "\x1b[0;1;35;46m\xB3 \x1b[0;1;33;46m\xB3 " + right)
      << "row 6, the period padded, not centred";
  EXPECT_NE(rows[14].find("\x1b[0;1;-7;46m" + sp(16) + "0 Unknown Messages Dumped" + sp(16)),
            std::string::npos)
      << "row 15, the dumped total in its pair as configured";
  // The skip covers columns 11 to 73 and so ends at the same column as the two-column skip of row
  // 4.
  EXPECT_EQ(rows[17], sp(3) + "\x1b[0;1;44m" + sp(7) + "\x1b[63C" + sp(2) + kBlack)
      << "row 18, the shadow below the box";
}

TEST(AnsiScreen, TopAndBottomTextsStandAroundTheScreen) {
  // NONE drops a text together with its colour reset, while an empty text still writes ESC[0m. The
  // top text ends its line, the bottom text does not.
  const TextsCase cases[] = {
      {"both NONE", "NONE", "NONE", {}, {}},
      {"both empty", "", "", {{"top", "\x1b[0m" + kEnd}}, {{"bottom", "\x1b[0m"}}},
      {"NONE with a blank is text",
       "NONE ",
       "NONE ",
       {{"top", "\x1b[0mNONE " + kEnd}},
       {{"bottom", "\x1b[0mNONE "}}},
      {"a % is a character",
       "100%d",
       "%s",
       {{"top", "\x1b[0m100%d" + kEnd}},
       {{"bottom", "\x1b[0m%s"}}},
  };
  const Config plain = titled("A", "B");
  // The screen comes from the writer itself, so this test proves what stands around it and leaves
  // its content to the tests above.
  const Rows screen = {{"screen", ansi_of(plain, ansi_stats())}};
  for (const TextsCase& c : cases) {
    Config config = plain;
    config.top_text = c.top;
    config.bottom_text = c.bottom;
    EXPECT_TRUE(same_rows(ansi_of(config, ansi_stats()), around(c, screen))) << c.name;
  }
}

}  // namespace
}  // namespace quorveld
