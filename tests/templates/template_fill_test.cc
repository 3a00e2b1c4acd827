/*
 * Checks fill_template_codes, which replaces the @NAME@ codes in a template's text with values and
 * copies the rest. Several tests hand named rows to fills_as, which joins them into one template,
 * fills it with the values of tonight() and compares the whole result. Tests that need exact ends
 * of the text, or values of their own, call the function directly, as fills_as puts kEnd after
 * each row. The last test gets its values from a scanned log: scan_log_days fills the stats and
 * the days, and named_fields turns them and the configuration into template values.
 */
#include "templates/template_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "input/log_scanner.h"
#include "support/rows.h"
#include "testing/memory_file_system.h"
#include "testing/test_logs.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

// The days latest first; the totals in the order of kTotals.
TemplateValues tonight() {
  TemplateValues values;
  // No two totals are alike, so a code that showed its neighbour's value would fail a test. The
  // first is INBOUND and the last DUMPED, which is below zero so that the place of the minus sign
  // is tested too.
  values.totals = {1234, 56, 7, 0, 89, 3, -2};
  // The | and the ! are here for the RIP test, which expects a backslash before each.
  values.title1 = "Mail | Stats!";
  // The title spells a code: a filling that read its own output again would turn it into "Nightly
  // 5".
  values.title2 = "Nightly @RUNS@";
  values.period = "From 21Dec26 at 03:15:02 to 24Dec26 at 03:15:16";
  values.first_date = "21Dec26";
  values.first_time = "03:15:02";
  values.last_date = "24Dec26";
  values.last_time = "03:15:16";
  values.runs = 5;
  values.days = 3;
  // The first entry is what DAY1 names. Each holds a date, the runs and the totals in the same
  // order as above, so DAY2_ECHOMAIL_EXPORTED is the fourth total of the second entry, 20.
  values.latest_days = {
      {"24Dec26", 1, {40, 30, 20, 10, 4, 2, 0}},
      {"23Dec26", 2, {80, 60, 40, 20, 8, 4, 1}},
      {"22Dec26", 1, {20, 15, 10, 5, 2, 1, 0}},
  };
  return values;
}

// A row of a template, or a whole one: its name, as written and as filled.
struct TemplateRow {
  const char* name;
  std::string written;
  std::string filled;
};

// Fills the rows, each ended by `line_end`, as one template, and compares
// the whole file with the rows as filled.
::testing::AssertionResult fills_as(const std::vector<TemplateRow>& rows,
                                    const TemplateValues& values = tonight(),
                                    ValueEscape escape = ValueEscape::kNone) {
  std::string written;
  Rows expected;
  for (const TemplateRow& row : rows) {
    // The line end is added to both sides, so a filling that lost or changed one would not match.
    written += row.written + kEnd;
    expected.push_back({row.name, row.filled + kEnd});
  }
  // All rows must be filled in one call, because a bar is scaled over the whole template: an
  // inbound of 40 is drawn at half its width only when another row draws the 80 of day 2.
  return same_rows(fill_template_codes(written, values, escape), expected);
}

// A bar is made of single bytes of code page 437: this full block for a whole cell, and the half
// block below for the half cell that may end it.
const std::string kBlock = "\xDB";
const std::string kHalf = "\xDD";

std::string blocks(std::size_t count) {
  std::string bar;
  for (std::size_t k = 0; k < count; ++k) {
    bar += kBlock;
  }
  return bar;
}

TEST(TemplateFill, EveryModifierPadsCutsOrKeepsItsValue) {
  // With no number after the letter, the width is the length of the code as written, both @
  // included. @INBOUND-L@ has 11 characters, so 1234 gets 7 spaces; C puts 3 of them before it and
  // 4 after. A text longer than its width is cut but a number is not, so @TITLE1-L0@ leaves
  // nothing while @RUNS-R0@ still writes 5.
  EXPECT_TRUE(fills_as({
      {"a number as it is", "[@INBOUND@]", "[1234]"},
      {"L to the code's length", "[@INBOUND-L@]", "[1234" + sp(7) + "]"},
      {"R to the code's length", "[@INBOUND-R@]", "[" + sp(7) + "1234]"},
      {"C, the odd space on the right", "[@INBOUND-C@]", "[" + sp(3) + "1234" + sp(4) + "]"},
      {"Z to the code's length", "[@INBOUND-Z@]", "[00000001234]"},
      {"L to n", "[@OUTBOUND-L5@]", "[56   ]"},
      {"R to n", "[@OUTBOUND-R5@]", "[   56]"},
      {"C to n", "[@OUTBOUND-C5@]", "[ 56  ]"},
      {"Z to n", "[@OUTBOUND-Z5@]", "[00056]"},
      {"Z after the minus sign", "[@DUMPED-Z4@]", "[-002]"},
      {"n with leading zeros", "[@RUNS-R003@]", "[  5]"},
      {"a number wider than n is written whole", "[@INBOUND-R2@|@INBOUND-Z3@|@DUMPED-C1@]",
       "[1234|1234|-2]"},
      {"a text as it is, its @ not filled", "[@TITLE2@]", "[Nightly @RUNS@]"},
      {"a text L", "[@TITLE2-L16@]", "[Nightly @RUNS@  ]"},
      {"a text R", "[@TITLE2-R16@]", "[  Nightly @RUNS@]"},
      {"a text C", "[@TITLE2-C17@]", "[ Nightly @RUNS@  ]"},
      {"a text Z as R", "[@TITLE2-Z16@]", "[  Nightly @RUNS@]"},
      {"a text cut to n", "[@TITLE2-L7@|@TITLE2-R3@|@PERIOD-C4@]", "[Nightly|Nig|From]"},
      {"a text cut to the code's length", "[@PERIOD-L@]", "[From 21Dec]"},
      {"a width over 255 is 255", "[@FIRST_DATE-L999@]", "[21Dec26" + sp(248) + "]"},
      {"a width of 0", "[@TITLE1-L0@|@RUNS-R0@]", "[|5]"},
  }));
}

TEST(TemplateFill, EveryNameShowsItsValue) {
  // Codes without a modifier write the bare value, so these rows show which value each name picks.
  // DAY3_OUTBOUND, for one, is the second total of the third day, 15.
  EXPECT_TRUE(fills_as({
      {"INBOUND", "@INBOUND@", "1234"},
      {"OUTBOUND", "@OUTBOUND@", "56"},
      {"ECHOMAIL_IMPORTED", "@ECHOMAIL_IMPORTED@", "7"},
      {"ECHOMAIL_EXPORTED", "@ECHOMAIL_EXPORTED@", "0"},
      {"NETMAIL_IMPORTED", "@NETMAIL_IMPORTED@", "89"},
      {"NETMAIL_EXPORTED", "@NETMAIL_EXPORTED@", "3"},
      {"DUMPED", "@DUMPED@", "-2"},
      {"TITLE1, not escaped", "@TITLE1@", "Mail | Stats!"},
      {"TITLE2", "@TITLE2@", "Nightly @RUNS@"},
      {"PERIOD", "@PERIOD@", "From 21Dec26 at 03:15:02 to 24Dec26 at 03:15:16"},
      {"the period's parts", "@FIRST_DATE@ @FIRST_TIME@ @LAST_DATE@ @LAST_TIME@",
       "21Dec26 03:15:02 24Dec26 03:15:16"},
      {"RUNS and DAYS", "@RUNS@ @DAYS@", "5 3"},
      {"the latest day", "@DAY1_DATE@ @DAY1_RUNS@ @DAY1_INBOUND@ @DAY1_NETMAIL_EXPORTED@",
       "24Dec26 1 40 2"},
      {"the days before it", "@DAY2_DATE@ @DAY2_RUNS@ @DAY2_ECHOMAIL_EXPORTED@ @DAY3_OUTBOUND@",
       "23Dec26 2 20 15"},
      {"every total of a day",
       "@DAY2_ECHOMAIL_IMPORTED@ @DAY2_NETMAIL_IMPORTED@ @DAY2_NETMAIL_EXPORTED@ @DAY2_DUMPED@",
       "40 8 4 1"},
      {"codes side by side", "@RUNS@@DAYS@@DUMPED@", "53-2"},
  }));
}

TEST(TemplateFill, KeepsWhatSpellsNoCode) {
  // An @ that begins no code is copied, and the search goes on right behind it, not behind the
  // next @. In the RIP row the text after the first @ runs up to the @ of @RUNS@; skipping that
  // far would lose the code. A filled code uses up both its @, so @RUNS@DAYS@ gives 5 and then a
  // plain DAYS@.
  EXPECT_TRUE(fills_as({
      {"an e-mail address", "Mail sysop@board.example, @RUNS@ runs",
       "Mail sysop@board.example, 5 runs"},
      {"a RIP text command", "!|@0110Runs: @RUNS@|#", "!|@0110Runs: 5|#"},
      {"lower case", "@inbound@ @Runs@", "@inbound@ @Runs@"},
      {"unknown names", "@INBOUNDS@ @DAY32_RUNS@ @DAY01_RUNS@ @DAY0_RUNS@ @DAY1@",
       "@INBOUNDS@ @DAY32_RUNS@ @DAY01_RUNS@ @DAY0_RUNS@ @DAY1@"},
      {"unknown modifiers", "@RUNS-X5@ @RUNS-@ @RUNS-l5@ @RUNS-L5X@ @RUNS-5@ @RUNS-L-5@",
       "@RUNS-X5@ @RUNS-@ @RUNS-l5@ @RUNS-L5X@ @RUNS-5@ @RUNS-L-5@"},
      {"an @ before a code", "@@RUNS@@", "@5@"},
      {"the last @ of a code begins no other", "@RUNS@DAYS@", "5DAYS@"},
      {"a lone @", "50% @ night", "50% @ night"},
      {"code page 437 and ANSI sequences", "\xDA\xC4\x1b[1;33m@RUNS@\x1b[0m\xC4\xBF\xFF",
       "\xDA\xC4\x1b[1;33m5\x1b[0m\xC4\xBF\xFF"},
  }));
  EXPECT_EQ(
      fill_template_codes("@RUNS\r\n@ a code does not span lines", tonight(), ValueEscape::kNone),
      "@RUNS\r\n@ a code does not span lines");
}

TEST(TemplateFill, CopiesLineEndsAsTheyAre) {
  // These texts go straight to the function: fills_as would add kEnd to each and so hide the empty
  // text and the one that stops right after a code.
  const TemplateRow cases[] = {
      {"LF", "@RUNS@\n@DAYS-R3@\n", "5\n  3\n"},
      {"CR LF", "@RUNS@\r\n@DAYS-R3@\r\n", "5\r\n  3\r\n"},
      {"no line end at the end", "@RUNS@\r\n@DAYS-R3@", "5\r\n  3"},
      {"a carriage return alone", "@RUNS@\r@DAYS-R3@\r", "5\r  3\r"},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fill_template_codes(c.written, tonight(), ValueEscape::kNone), c.filled) << c.name;
  }
}

// A SAUCE record as ANSI editors append it, holding `file_size`.
std::string sauce_record(std::uint32_t file_size) {
  // The fields before the file size take 90 bytes: 7 here, then 35, 20, 20 and 8. The size adds 4,
  // and the last two parts 12 and 22, which makes 128.
  std::string record = "SAUCE00";
  // The title holds a code, which shows whether the record was filled. The 14 is the length of the
  // text, so the field stays 35 bytes wide.
  record += std::string("Nightly @RUNS@").append(35 - 14, ' ');  // title
  record += std::string("Sysop").append(15, ' ');                // author
  record += std::string(20, ' ');                                // group
  record += "20261224";                                          // date
  for (int byte = 0; byte < 4; ++byte) {
    // The size is stored lowest byte first: 13 becomes 0D 00 00 00.
    record.push_back(static_cast<char>((file_size >> (8 * byte)) & 0xFF));
  }
  // The length is passed because the text holds zero bytes; without it the string would end before
  // the first of them, after three bytes.
  record += std::string("\x01\x01\x50\x00\x19\x00\x00\x00\x00\x00\x01\x01", 12);
  record += std::string("IBM VGA").append(22 - 7, '\0');
  return record;
}

TEST(TemplateFill, FillsNothingAfterACtrlZAndKeepsTheSauceRecordOfTheFilledSize) {
  // The code takes 9 bytes and its filling 5, hence 17 and 13. The two sizes must differ, or a
  // record left unchanged would pass.
  const std::string content = "Runs: @RUNS-R5@\r\n";  // 17 bytes, filled 13
  const std::string filled = "Runs:     5\r\n";
  // COMNT and one line of 64 bytes, with a code in it that must come through unfilled.
  const std::string comment = "COMNT" + std::string("Drawn for @TITLE1@").append(64 - 18, ' ');
  ASSERT_EQ(sauce_record(0).size(), 128u);
  // The size put into the record counts the filled bytes before the Ctrl-Z: 13, whether the record
  // said 17 or 0. With no Ctrl-Z the record is ordinary text: its size stays 99, and the code in
  // its title, at byte 7 + 8 = 15, becomes 5.
  const TemplateRow cases[] = {
      {"a Ctrl-Z ends what is filled", content + "\x1a@RUNS@\r\n", filled + "\x1a@RUNS@\r\n"},
      {"a SAUCE record gets the filled size", content + "\x1a" + sauce_record(17),
       filled + "\x1a" + sauce_record(13)},
      {"after a comment block too", content + "\x1a" + comment + sauce_record(0),
       filled + "\x1a" + comment + sauce_record(13)},
      {"a record without a Ctrl-Z before it is content", "@RUNS@" + sauce_record(99),
       "5" + sauce_record(99).replace(7 + 8, 6, "5")},
      {"less than a record after the Ctrl-Z", "@RUNS@\x1aSAUCE00", "5\x1aSAUCE00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fill_template_codes(c.written, tonight(), ValueEscape::kNone), c.filled) << c.name;
  }
}

TEST(TemplateFill, ARipTemplateEscapesItsTextsAsTheRipBulletinDoes) {
  // Cutting and padding count the characters shown, and the backslashes come afterwards. L6 cuts
  // the title to "Mail |", which is then written in 7 bytes; R15 puts 2 spaces before its 13
  // characters. The ! and | of the template itself are copied unescaped.
  EXPECT_TRUE(fills_as(
      {
          {"a title", "!|1U1E14FU1C0000<>@TITLE1@<>", "!|1U1E14FU1C0000<>Mail \\| Stats\\!<>"},
          {"cut before it is escaped", "<>@TITLE1-L6@<>", "<>Mail \\|<>"},
          {"padded by the columns shown", "<>@TITLE1-R15@<>", "<>  Mail \\| Stats\\!<>"},
          {"numbers and bars as they are", "<>@DUMPED@ @DAY2_INBOUND_BAR-L2@<>",
           "<>-2 " + blocks(2) + "<>"},
      },
      tonight(), ValueEscape::kRip));
}

// Days 4 and 31 have no entry, and even Z gives them spaces instead of zeros. For day 3, inbound
// 20 of 80 in a bar of 18 cells is 4.5 cells: 4 blocks, a half block and 13 spaces.
TEST(TemplateFill, DaysTheLogLacksGiveSpacesToTheirWidth) {
  // The date has no width, so a missing day leaves nothing there. The last bar is as wide as its
  // code: 18 for day 1, but 19 for day 31 with its two digits.
  auto day_row = [](int k) {
    std::string day = "@DAY" + std::to_string(k);
    return day + "_DATE@|" + day + "_RUNS-R2@|" + day + "_INBOUND-Z4@|" + day +
           "_INBOUND_BAR-L8@|" + day + "_INBOUND_BAR@|";
  };
  // Inbound 40, 80 and 20: the largest, 80, fills a bar.
  EXPECT_TRUE(fills_as({
      {"day 1", day_row(1), "24Dec26| 1|0040|" + blocks(4) + sp(4) + "|" + blocks(9) + sp(9) + "|"},
      {"day 2", day_row(2), "23Dec26| 2|0080|" + blocks(8) + "|" + blocks(18) + "|"},
      {"day 3", day_row(3),
       "22Dec26| 1|0020|" + blocks(2) + sp(6) + "|" + blocks(4) + kHalf + sp(13) + "|"},
      {"day 4", day_row(4), "|" + sp(2) + "|" + sp(4) + "|" + sp(8) + "|" + sp(18) + "|"},
      {"day 31", day_row(31), "|" + sp(2) + "|" + sp(4) + "|" + sp(8) + "|" + sp(19) + "|"},
  }));
}

// The expected bars count half cells, r = 2 * width * v / m, rounded to the nearest with a half
// going up. For 5 of 10 in 3 cells r is 3: a block, a half block and a space. In one cell, 1 of 4
// gives 0.5 and so a half block, while 1 of 5 gives 0.4 and so a space.
TEST(TemplateFill, ABarIsScaledToTheLargestValueAmongTheDaysItDraws) {
  // Multiplying this by 2 * 255 does not fit in 64 bits, so the last case tests the scaling where
  // a plain product would overflow.
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  const struct {
    const char* name;
    std::vector<TotalValues> days;  // latest first
    std::string written;
    std::string filled;
  } cases[] = {
      {"v = m fills the width, v = 0 draws nothing",
       {{10}, {0}},
       "@DAY1_INBOUND_BAR-L4@|@DAY2_INBOUND_BAR-L4@",
       blocks(4) + "|" + sp(4)},
      {"an odd r ends in a half block",
       {{10}, {5}},
       "@DAY1_INBOUND_BAR-L3@|@DAY2_INBOUND_BAR-L3@",
       blocks(3) + "|" + blocks(1) + kHalf + " "},
      {"half a cell rounds up",
       {{4}, {1}},
       "@DAY1_INBOUND_BAR-L1@|@DAY2_INBOUND_BAR-L1@",
       blocks(1) + "|" + kHalf},
      {"less than half a cell rounds down",
       {{5}, {1}},
       "@DAY1_INBOUND_BAR-L1@|@DAY2_INBOUND_BAR-L1@",
       blocks(1) + "| "},
      {"m = 0 draws no block",
       {{0}, {0}},
       "@DAY1_INBOUND_BAR-L4@|@DAY2_INBOUND_BAR-R4@",
       sp(4) + "|" + sp(4)},
      {"m is the largest of the days drawn",
       {{100}, {10}, {5}},
       "@DAY2_INBOUND_BAR-L2@|@DAY3_INBOUND_BAR-L2@",
       blocks(2) + "|" + blocks(1) + " "},
      {"each total has its own m",
       {{10, 1}, {5, 1}},
       "@DAY1_INBOUND_BAR-L2@@DAY2_INBOUND_BAR-L2@|@DAY2_OUTBOUND_BAR-L2@",
       blocks(2) + blocks(1) + " |" + blocks(2)},
      {"a day the log lacks takes no part",
       {{5}},
       "@DAY1_INBOUND_BAR-L2@|@DAY2_INBOUND_BAR-L2@",
       blocks(2) + "|" + sp(2)},
      {"a value below 0 draws nothing",
       {{10}, {-5}},
       "@DAY1_INBOUND_BAR-L2@|@DAY2_INBOUND_BAR-L2@",
       blocks(2) + "|" + sp(2)},
      {"the widest bar of the largest values",
       {{kMost}, {kMost - 1}, {kMost / 2}},
       "@DAY1_INBOUND_BAR-L255@|@DAY2_INBOUND_BAR-L255@|@DAY3_INBOUND_BAR-L255@",
       blocks(255) + "|" + blocks(255) + "|" + blocks(127) + kHalf + sp(127)},
  };
  for (const auto& c : cases) {
    TemplateValues values;
    for (const TotalValues& totals : c.days) {
      // The position in the list decides which day a code names, so all entries can share one date
      // and run count here.
      values.latest_days.push_back({"24Dec26", 1, totals});
    }
    EXPECT_EQ(fill_template_codes(c.written, values, ValueEscape::kNone), c.filled) << c.name;
  }
}

// The run's named fields fill a template as they stand: the totals and the
// period of the runs counted, and the days the scan kept, the latest first.
TEST(TemplateFill, TheNamedFieldsOfAScannedLogFillATemplate) {
  const std::string written =
      "@TITLE1@|@INBOUND@|@ECHOMAIL_IMPORTED@|@RUNS@|@DAYS@|@PERIOD@|"
      "@DAY1_DATE@ @DAY1_INBOUND@|@DAY2_DATE@|@DAY3_DATE@ @DAY3_ECHOMAIL_IMPORTED@";
  // Keeping two days empties only the DAY3 codes: inbound 149, 7 runs, 5 days and the period still
  // cover the whole log. A start date drops runs from the totals too, so inbound falls to 7. The
  // days follow no order of dates: 22Dec26 stands before 24Dec26, and in the last case again after
  // it.
  const struct {
    const char* name;
    DaySettings settings;
    std::string filled;
  } cases[] = {
      {"every day kept",
       {31, {}},
       "Mail Report|149|23|7|5|From 21Dec26 at 03:15:02 to 22Dec26 at 03:15:09|"
       "22Dec26 7|24Dec26|Xmas 26 20"},
      {"the last two days kept, the others counted",
       {2, {}},
       "Mail Report|149|23|7|5|From 21Dec26 at 03:15:02 to 22Dec26 at 03:15:09|"
       "22Dec26 7|24Dec26| "},
      {"the runs --since keeps",
       {31, {read_iso_date("2026-12-22"), std::nullopt}},
       "Mail Report|7|0|3|3|From 22Dec26 at 03:15:01 to 22Dec26 at 03:15:09|"
       "22Dec26 7|24Dec26|22Dec26 0"},
  };
  for (const auto& c : cases) {
    MemoryFileSystem files;
    files.add_file("MAIL.LOG", testing_support::kKnownDaysLog);
    std::unique_ptr<InputFile> file;
    // A failed ASSERT leaves the whole test, so the null file is not dereferenced below and the
    // later cases do not run.
    ASSERT_TRUE(files.open_log("MAIL.LOG", &file).ok());
    TextReader reader(*file);
    // New stats and days for each case, so that no counts carry over from the one before.
    LogStats stats;
    LogDays days;
    ASSERT_TRUE(scan_log_days(
                    reader, [](std::int64_t) {}, c.settings, &stats, &days)
                    .ok());
    Config config;
    config.title1 = "Mail Report";
    EXPECT_EQ(fill_template_codes(written, named_fields(config, stats, days), ValueEscape::kNone),
              c.filled)
        << c.name;
  }
}

}  // namespace
}  // namespace quorveld
