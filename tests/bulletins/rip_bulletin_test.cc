/*
 * Checks the RIP bulletin from its parts up to its whole bytes: one colour code, the configured
 * table, the escaping of button texts, then the screen that joins them. table_of builds the colour
 * tables for both the palette cases and the screen. rip_config and rip_stats are one fixed input
 * and rip_rows holds the rows expected for it, so a change to either input has to be carried over
 * there.
 */
#include "bulletins/rip_bulletin.h"

#include <gtest/gtest.h>

#include "bulletins/bulletin.h"
#include "support/rows.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only
using Values = std::array<std::int16_t, ColourTable::kValues>;

TEST(RipColour, TranslatesTheAnsiCodesIntoThePalette) {
  // ANSI numbers red 1 and blue 4, the palette the other way round: 31 becomes 4 and 34 becomes 1,
  // while green stays 2.
  const int normal[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Attribute 1 adds 8, but to text colours alone: 33 becomes 14, while 43 stays 6.
  const int bright[8] = {8, 12, 10, 14, 9, 13, 11, 15};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(rip_colour(0, 30 + i), normal[i]) << 30 + i;
    EXPECT_EQ(rip_colour(1, 30 + i), bright[i]) << 30 + i;
    EXPECT_EQ(rip_colour(0, 40 + i), normal[i]) << 40 + i;
    EXPECT_EQ(rip_colour(1, 40 + i), normal[i]) << "a background stays dark: " << 40 + i;
  }
  // The neighbours of both ranges, 30 to 37 and 40 to 47, with a small, a negative and the largest
  // 16-bit value: codes outside the ranges come back unchanged.
  for (std::int16_t other : {0, 7, 29, 38, 39, 48, -1, 32767}) {
    EXPECT_EQ(rip_colour(0, other), other);
    EXPECT_EQ(rip_colour(1, other), other);
  }
}

Values table_of(std::initializer_list<std::pair<int, std::int16_t>> replaced,
                std::int16_t fill_attribute = 0, std::int16_t fill_code = 37) {
  Values values;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Even places hold attributes, odd ones codes. 37 under attribute 0 becomes 7, which is why
    // most translated tables below are filled with 0 and 7.
    values[i] = i % 2 == 0 ? fill_attribute : fill_code;
  }
  // Replacements come after the fill, or it would overwrite them.
  for (auto [index, value] : replaced) {
    values[static_cast<std::size_t>(index)] = value;
  }
  return values;
}

TEST(RipPalette, WalksTheTableAsPairsUntilAValueIsNoAttribute) {
  struct Case {
    const char* name;
    Values configured;
    Values translated;
  };
  // The walk reads a value as an attribute: 0 or 1 translates the value after it and moves on by
  // two, and another value stays and moves it on by one. In the second case 5 and 34 are passed
  // over singly, so the 0 at place 10 is an attribute again and 31 becomes 4. In the case of the
  // last value each 7 is passed over until the 1 at place 35.
  const Case cases[] = {
      {"attributes 0 and 1 translate every pair", table_of({{0, 1}, {1, 44}, {16, 1}, {17, 33}}),
       table_of({{0, 1}, {1, 1}, {16, 1}, {17, 14}}, 0, 7)},
      {"an attribute of 5 leaves its code, and the walk goes on in step",
       table_of({{8, 5}, {9, 34}, {11, 31}}), table_of({{8, 5}, {9, 34}, {11, 4}}, 0, 7)},
      {"a code of 1 after a bad attribute is taken as an attribute",
       table_of({{4, 5}, {5, 1}, {6, 0}, {7, 31}}),
       // Value 6 (0) is translated under attribute 1 and stays 0; then 31 is
       // tested as an attribute and kept, and the walk is back in step.
       table_of({{4, 5}, {5, 1}, {6, 0}, {7, 31}}, 0, 7)},
      {"the last value has nothing after it to translate", table_of({{35, 1}}, 7, 7),
       table_of({{35, 1}}, 7, 7)},
      {"codes outside the table stay", table_of({{1, 38}, {3, 39}, {5, -4}}),
       table_of({{1, 38}, {3, 39}, {5, -4}}, 0, 7)},
  };
  for (const Case& c : cases) {
    ColourTable colours;
    colours.values = c.configured;
    EXPECT_EQ(rip_palette(colours), c.translated) << c.name;
  }
}

TEST(RipButtonText, EscapesTheCommandCharacters) {
  // A backslash goes before |, ! and the backslash itself; <, > and ^ stay. The source doubles
  // each backslash once more, so the second line turns one into two.
  EXPECT_EQ(rip_button_text("Mail | Stats!"), "Mail \\| Stats\\!");
  EXPECT_EQ(rip_button_text("C:\\MAIL"), "C:\\\\MAIL");
  EXPECT_EQ(rip_button_text("100% <plain> ^M"), "100% <plain> ^M");
}

Config rip_config() {
  Config config;
  config.title1 = "Mail | Stats!";
  config.title2 = "";
  config.top_text = "NONE";
  config.bottom_text = "NONE";
  // Palette numbers are written in hex with at least two digits: 36 under attribute 1 is 11, so
  // 0B, and under 0 it is 3, so 03. The 5 at place 18 is no attribute, so 38 stays as it is and is
  // written 26; place 20 is an attribute again. The 31 at place 35 stands under a 0 and becomes
  // 04.
  config.colours.values = table_of({{0, 0},
                                    {1, 44},  // band: palette 1
                                    {2, 0},
                                    {3, 44},  // box: palette 1
                                    {8, 1},
                                    {9, 36},
                                    {10, 0},
                                    {11, 36},  // upper frame: 0B, 03
                                    {12, 1},
                                    {13, 32},
                                    {14, 0},
                                    {15, 32},  // lower frame: 0A, 02
                                    {16, 1},
                                    {17, 33},  // title 1: 0E
                                    {18, 5},
                                    {19, 38},  // title 2: 26 (walk!)
                                    {21, 37},
                                    {35, 31}});
  return config;
}

LogStats rip_stats() {
  LogStats stats;
  stats.start_date = "21Dec26";
  stats.start_time = "03:15:02";
  // The three characters that need escaping, side by side in place of a date: these 5 characters
  // come out as 8.
  stats.end_date = "C:\\|!";
  stats.end_time = "03:15:16";
  stats.inbound = 1234567;
  stats.dumped = -2;
  return stats;
}

// The rows for rip_config() and rip_stats(), with the given button texts
// and the box's colour as written.
Rows rip_rows(const std::string& text1, const std::string& text2, const std::string& period,
              const std::string& box = "01", const std::string& box_plus_8 = "09") {
  // Each button carries the box's colour beside its own, so a changed box colour has to show in
  // all ten of them.
  auto button = [&box](const std::string& colour, const std::string& place,
                       const std::string& text) {
    std::string row = fill_template(kRipButton, {colour, box, place, text});
    // The CR goes in before the last character, so the filled template has to end in the bare line
    // feed of the row's CR LF.
    return row.insert(row.size() - 1, "\r");
  };
  // Button texts carry no centring blanks, unlike the rows of the ANSI and ASCII screens. The
  // box's colour stands in the first row, in the buttons and in the last row, where it also
  // appears raised by 8.
  return {
      {"screen start", "!|1K|*|w0010271610|W00|=00000001|S0101|B0A08HI80|S0100|B1E14GY7K|S01" +
                           box + "|B0U0OGE74|Y00000100\r\n"},
      {"frame lines",
       "!|c0B|L140W142G|L140WG40W|c03|L142GG42G|LG42GG40W|c0A|L142O146W|L142OG42O|c02|"
       "L146WG46W|LG46WG42O\r\n"},
      {"title 1", button("0E", "14FU1C", text1)},
      {"title 2", button("26", "1KFU1S", text2)},
      {"period", button("07", "20FU28", period)},
      {"inbound", button("07", "34FU3C", "1234567 Total Inbound Messages")},
      {"outbound", button("07", "3KFU3S", "0 Total Outbound Messages")},
      {"echomail imported", button("07", "40FU48", "0 Echomail Imported")},
      {"echomail exported", button("07", "4GFU4O", "0 Echomail Exported")},
      {"netmail imported", button("07", "4WFU54", "0 Netmail Imported")},
      {"netmail exported", button("07", "5CFU5K", "0 Netmail Exported")},
      {"dumped", button("04", "5SFU60", "-2 Unknown Messages Dumped")},
      {"continue", "!|1B0000020Q9U030E00" + box_plus_8 + "08" + box +
                       "00000F07000000|1U6E68AU6O0020<>Enter to Continue<>^M\r\n"},
  };
}

std::string rip_of(const Config& config, const LogStats& stats) {
  return write_rip_bulletin(named_fields(config, stats));
}

TEST(RipScreen, WritesTheTemplatesWithTranslatedColoursAndEscapedTexts) {
  // The empty title 2 still gets its button, with an empty text.
  EXPECT_TRUE(same_rows(
      rip_of(rip_config(), rip_stats()),
      rip_rows("Mail \\| Stats\\!", "", "From 21Dec26 at 03:15:02 to C:\\\\\\|\\! at 03:15:16")));
}

TEST(RipScreen, ColoursBeyondTwoDigitsKeepAllTheirDigits) {
  Config config = rip_config();
  // -1 lies outside both code ranges, so the palette leaves it as it is. Its 16 bits make four hex
  // digits: two digits are a least width, not a limit. The 8 is added to the number before it is
  // written, not to its digits.
  config.colours.values[3] = -1;  // box: written FFFF, and -1 + 8 is 07
  EXPECT_TRUE(
      same_rows(rip_of(config, rip_stats()),
                rip_rows("Mail \\| Stats\\!", "",
                         "From 21Dec26 at 03:15:02 to C:\\\\\\|\\! at 03:15:16", "FFFF", "07")));
}

TEST(RipScreen, TopAndBottomTextsStayRaw) {
  // A bottom text other than NONE, even an empty one, is followed by a line end and a closing row
  // of commands; NONE leaves out both. The ! and | of these texts get no backslash, as they would
  // in a title.
  const TextsCase cases[] = {
      {"both NONE", "NONE", "NONE", {}, {}},
      {"both empty", "", "", {{"top", "\r\n"}}, {{"bottom", "\r\n!|1K|*|#|#|#"}}},
      {"commands pass raw",
       "!|1K|*",
       "!|e|#",
       {{"top", "!|1K|*\r\n"}},
       {{"bottom", "!|e|#\r\n!|1K|*|#|#|#"}}},
      {"NONE with a blank is text",
       "NONE ",
       "NONE ",
       {{"top", "NONE \r\n"}},
       {{"bottom", "NONE \r\n!|1K|*|#|#|#"}}},
  };
  for (const TextsCase& c : cases) {
    Config config = rip_config();
    config.title1 = "A";
    config.top_text = c.top;
    config.bottom_text = c.bottom;
    Rows screen = rip_rows("A", "", "From 21Dec26 at 03:15:02 to C:\\\\\\|\\! at 03:15:16");
    EXPECT_TRUE(same_rows(rip_of(config, rip_stats()), around(c, screen))) << c.name;
  }
}

}  // namespace
}  // namespace quorveld
