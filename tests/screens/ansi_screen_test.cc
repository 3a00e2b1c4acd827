/*
 * Checks the ANSI bulletin byte by byte, one row at a time. A test fills a Config, passes it with
 * ansi_stats() through ansi_of(), and compares the file with rows that Expected builds from the
 * same colour table. Literal escape strings are checked beside them, so that a mistake shared by
 * the writer and Expected can still show. The tests share kPeriod and kTotals, which therefore
 * have to agree with ansi_stats().
 */
#include "screens/ansi_screen.h"

#include <gtest/gtest.h>

#include "support/rows.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

const std::string kEsc = "\x1b";
const std::string kBlack = kEsc + "[40m";

// The period, with a three-digit and a negative total among the zeros.
LogStats ansi_stats() {
  // The 142 and the -3 turn up in rows 9 and 14 by way of kTotals; a change here needs new text
  // and padding there.
  LogStats stats = period_stats();
  stats.inbound = 142;
  stats.netmail_exported = -3;
  return stats;
}

std::string ansi_of(const Config& config, const LogStats& stats) {
  return write_ansi_screen(config, stats, centre_fields(config, stats));
}

// The expected rows, built from the colour table the way the bulletin's
// column map lays them out.
class Expected {
 public:
  explicit Expected(const ColourTable& colours) : colours_(colours) {}

  std::string s2(int k) const {
    // Pair k lies at values[2 * k] and the place after it, so pair 17 reads 34 and 35. The leading
    // 0 resets earlier attributes before the pair applies.
    return kEsc + "[0;" + std::to_string(colours_.values[2 * k]) + ";" +
           std::to_string(colours_.values[2 * k + 1]) + "m";
  }
  std::string s3(int k) const {
    // Inside the box, the second number of pair 1 follows each pair, so a colour change keeps the
    // box's own setting.
    return kEsc + "[0;" + std::to_string(colours_.values[2 * k]) + ";" +
           std::to_string(colours_.values[2 * k + 1]) + ";" + std::to_string(colours_.values[3]) +
           "m";
  }
  std::string l() const { return sp(3) + s2(0) + sp(3) + s2(1) + " "; }
  // Cursor-forward passes two columns without printing on them; with the two blanks after it the
  // row's tail is 4 columns wide.
  std::string r() const { return kEsc + "[2C" + s2(0) + sp(2) + kBlack + kEnd; }
  std::string outer(const std::string& inner) const {
    // After the 3-column margin come 4 columns from l(), 2 for the left edge, 60 of inner, 2 for
    // the right edge and 4 from r(): 72, as in row 1. So inner has to be 60 wide: 57 of content,
    // two edges and a blank.
    return l() + s3(2) + kB3 + " " + inner + s3(3) + kB3 + " " + r();
  }

  Rows rows(const std::string& title1, const std::string& title2, const std::string& period,
            const std::vector<std::string>& totals) const {
    // Each frame uses two pairs: the even one draws the left and top edges, the odd one the right
    // and bottom edges. They are 2 and 3 outside, 4 and 5 around the titles, 6 and 7 around the
    // totals.
    Rows rows = {
        {"1", sp(3) + s2(0) + sp(72) + kBlack + kEnd},
        {"2", l() + s3(2) + kDA + repeat(61, '\xC4') + s3(3) + kBF + " " + s2(0) + sp(4) + kBlack +
                  kEnd},
        {"3", outer(s3(4) + kDA + repeat(57, '\xC4') + s3(5) + kBF + " ")},
        {"4", outer(s3(4) + kB3 + s3(8) + title1 + s3(5) + kB3 + " ")},
        {"5", outer(s3(4) + kB3 + s3(9) + title2 + s3(5) + kB3 + " ")},
        {"6", outer(s3(4) + kB3 + sp(5) + s3(10) + period + sp(5) + s3(5) + kB3 + " ")},
        {"7", outer(s3(4) + kC0 + s3(5) + repeat(57, '\xC4') + kD9 + " ")},
        {"8", outer(s3(6) + kDA + repeat(57, '\xC4') + s3(7) + kBF + " ")},
    };
    for (int i = 0; i < 7; ++i) {
      // Each total has its own pair: i = 6 gives row 15 in pair 17. totals must hold seven
      // entries.
      rows.push_back(
          {std::to_string(9 + i), outer(s3(6) + kB3 + s3(11 + i) + totals[i] + s3(7) + kB3 + " ")});
    }
    rows.push_back({"16", outer(s3(6) + kC0 + s3(7) + repeat(57, '\xC4') + kD9 + " ")});
    rows.push_back({"17", l() + s3(2) + kC0 + s3(3) + repeat(61, '\xC4') + kD9 + " " + r()});
    rows.push_back({"18", sp(3) + s2(0) + sp(7) + kEsc + "[63C" + sp(2) + kBlack + kEnd});
    rows.push_back({"19", sp(3) + s2(0) + sp(72) + kBlack + kEnd});
    return rows;
  }

 private:
  const ColourTable& colours_;
};

const std::string kPeriod = "From 21Dec26 at 03:15:02 to 24Dec26 at 03:15:16";
// Every entry is 57 columns wide, and an odd blank goes to the right: 26 characters leave 31
// blanks, 15 before and 16 after.
const std::vector<std::string> kTotals = {
    sp(15) + "142 Total Inbound Messages" + sp(16), sp(16) + "0 Total Outbound Messages" + sp(16),
    sp(19) + "0 Echomail Imported" + sp(19),        sp(19) + "0 Echomail Exported" + sp(19),
    sp(19) + "0 Netmail Imported" + sp(20),         sp(19) + "-3 Netmail Exported" + sp(19),
    sp(16) + "0 Unknown Messages Dumped" + sp(16),
};

TEST(AnsiScreen, AllColoursZero) {
  Config config = titled("A", "B");
  std::string file = ansi_of(config, ansi_stats());
  Expected expected(config.colours);
  EXPECT_EQ(expected.s2(5), "\x1b[0;0;0m");
  EXPECT_EQ(expected.s3(5), "\x1b[0;0;0;0m");
  EXPECT_TRUE(same_rows(
      file, expected.rows(sp(28) + "A" + sp(28), sp(28) + "B" + sp(28), kPeriod, kTotals)));
}

TEST(AnsiScreen, CarriesTheColoursAsConfigured) {
  // The two extremes of centring: a title that fills all 57 columns and gets no padding, and an
  // empty one that becomes 57 blanks.
  Config config = titled(std::string(57, 'T'), "");
  // Band (1, 44), box (0, 46), and the rest distinct, one of them out of
  // range and one negative: the ANSI bulletin never translates.
  for (int k = 2; k < 18; ++k) {
    config.colours.values[2 * k] = static_cast<std::int16_t>(k % 2);
    // Second numbers 32 to 47 differ from one another, so a row drawn in its neighbour's pair
    // fails here, which all zeros could not reveal.
    config.colours.values[2 * k + 1] = static_cast<std::int16_t>(30 + k);
  }
  config.colours.values[0] = 1;
  config.colours.values[1] = 44;
  config.colours.values[2] = 0;
  config.colours.values[3] = 46;
  config.colours.values[35] = -7;
  std::string file = ansi_of(config, ansi_stats());
  Expected expected(config.colours);
  EXPECT_TRUE(file.starts_with(sp(3) + "\x1b[0;1;44m" + sp(72) + "\x1b[40m\r\n"));
  EXPECT_EQ(expected.s3(17), "\x1b[0;1;-7;46m");
  EXPECT_TRUE(same_rows(file, expected.rows(std::string(57, 'T'), sp(57), kPeriod, kTotals)));
}

TEST(AnsiScreen, TopAndBottomTexts) {
  // Only the exact word NONE drops a text. An empty one still writes the reset code, and the top
  // text ends its line while the bottom one does not.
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
  for (const TextsCase& c : cases) {
    Config config = titled("A", "B");
    config.top_text = c.top;
    config.bottom_text = c.bottom;
    Rows screen = Expected(config.colours)
                      .rows(sp(28) + "A" + sp(28), sp(28) + "B" + sp(28), kPeriod, kTotals);
    EXPECT_TRUE(same_rows(ansi_of(config, ansi_stats()), around(c, screen))) << c.name;
  }
}

}  // namespace
}  // namespace quorveld
