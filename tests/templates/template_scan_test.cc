/*
 * Checks scan_template, which reads a template without filling it and reports the codes it finds,
 * each with its place, and the near misses that look like mistyped codes. The helpers turn both
 * lists into short strings, so one comparison covers place, name, modifier, width and order. The
 * last test passes a scan on to numbers_that_do_not_fit together with values, since only these
 * tell how wide a number is.
 */
#include "templates/template_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorveld {
namespace {

// "line:column NAME modifier width", "-" for none.
std::vector<std::string> codes_of(const TemplateScan& scan) {
  std::vector<std::string> codes;
  for (const FoundCode& found : scan.codes) {
    // The modifier's value is its own letter, or 0 when the code has none, so it can be printed as
    // a character.
    char modifier = static_cast<char>(found.code.modifier);
    codes.push_back(std::to_string(found.place.line) + ":" + std::to_string(found.place.column) +
                    " " + found.name + " " +
                    (modifier == 0 ? std::string("-") : std::string(1, modifier)) + " " +
                    (found.code.width ? std::to_string(*found.code.width) : "-"));
  }
  return codes;
}

const char* kind_word(NearMissKind kind) {
  // There is no default, so a compiler can warn when NearMissKind gains a kind that has no word
  // here.
  switch (kind) {
    case NearMissKind::kCase:
      return "case";
    case NearMissKind::kUnknownName:
      return "unknown";
    case NearMissKind::kNoSuchDay:
      return "day";
    case NearMissKind::kUnknownModifier:
      return "modifier";
    case NearMissKind::kWidthOverLimit:
      return "width";
  }
  return "?";
}

// "line:column kind written -> name".
std::vector<std::string> misses_of(const TemplateScan& scan) {
  // A day out of range has no name to suggest, so its string ends right after the arrow and a
  // space.
  std::vector<std::string> misses;
  for (const NearMiss& miss : scan.near_misses) {
    misses.push_back(std::to_string(miss.place.line) + ":" + std::to_string(miss.place.column) +
                     " " + kind_word(miss.kind) + " " + miss.written + " -> " + miss.name);
  }
  return misses;
}

// An ANSI editor shows a column on the screen, not a byte of the line: the
// colours take none, the cursor's moves move it, a tab goes to its stop.
TEST(TemplateScan, CountsColumnsAsTheScreenShowsThem) {
  TemplateScan scan = scan_template(
      "\x1b[0;1;33mA\x1b[5C@RUNS@\t@DAYS@\r\n"
      "\x1b[2J\x1b[C\x1b[12;40H@TITLE1@ \x1b[3D@TITLE2@");
  EXPECT_EQ(codes_of(scan), (std::vector<std::string>{
                                "1:7 RUNS - -",
                                "1:17 DAYS - -",
                                "2:40 TITLE1 - -",
                                "2:46 TITLE2 - -",
                            }));
}

TEST(TemplateScan, ListsEachCodeWhereItBegins) {
  TemplateScan scan = scan_template(
      "Hi @TITLE1@\r\n"
      "\xB3 @INBOUND-R8@ mail@board @DAY2_DUMPED_BAR@\n"
      "@RUNS-Z@@DAYS-L300@\n"
      "\x1a@RUNS@");
  // A code with a modifier but no number reports its own length, 8 for @RUNS-Z@, and so does a bar
  // without a modifier, 17 here. The width 300 is reported as 255. The code after the Ctrl-Z is
  // not listed.
  EXPECT_EQ(codes_of(scan), (std::vector<std::string>{
                                "1:4 TITLE1 - -",
                                "2:3 INBOUND R 8",
                                "2:27 DAY2_DUMPED_BAR - 17",
                                "3:1 RUNS Z 8",
                                "3:9 DAYS L 255",
                            }));
  // A width over the limit is both a code and a near miss, so DAYS-L300 is in both lists.
  EXPECT_EQ(misses_of(scan), (std::vector<std::string>{"3:9 width DAYS-L300 -> DAYS"}));
}

// Each unknown name reported here is one character away from the name suggested, as RUN is from
// RUNS. SUN would need two changes and is left alone. For the width, 255 passes and 256 is the
// first reported.
TEST(TemplateScan, FindsTheNearMissesOfACode) {
  const struct {
    std::string written;
    std::vector<std::string> misses;
  } cases[] = {
      {"@INBOUNDS@", {"1:2 unknown INBOUNDS -> INBOUND"}},
      {"@TITLE@ @RUN@ @DAY@",
       {"1:2 unknown TITLE -> TITLE1", "1:10 unknown RUN -> RUNS", "1:16 unknown DAY -> DAYS"}},
      {"@DAY2_INBOUNDS_BAR@ @DAY2INBOUND@",
       {"1:2 unknown DAY2_INBOUNDS_BAR -> DAY2_INBOUND_BAR",
        "1:22 unknown DAY2INBOUND -> DAY2_INBOUND"}},
      {"@inbound@ @Title1-l5@", {"1:2 case inbound -> INBOUND", "1:12 case Title1-l5 -> TITLE1"}},
      {"@INBOUND-X@ @INBOUND-@ @INBOUND-L5X@ @INBOUND-5@",
       {"1:2 modifier INBOUND-X -> INBOUND", "1:14 modifier INBOUND- -> INBOUND",
        "1:25 modifier INBOUND-L5X -> INBOUND", "1:39 modifier INBOUND-5 -> INBOUND"}},
      {"@DAY32_RUNS@ @DAY0_DATE@ @DAY01_INBOUND_BAR@",
       {"1:2 day DAY32_RUNS -> ", "1:15 day DAY0_DATE -> ", "1:27 day DAY01_INBOUND_BAR -> "}},
      {"@INBOUND-L256@", {"1:2 width INBOUND-L256 -> INBOUND"}},
      // What is no near miss: an e-mail address, a RIP text command, words
      // of the template's own, nothing between two @.
      {"Mail sysop@board.example @", {}},
      {"!|@0110Total: @ |@0120Runs@", {}},
      {"@HELLO@ @ANSI@ @RIP@ @SUN@ @@ @ @ @INBOUND-L255@", {}},
  };
  for (const auto& c : cases) {
    // The space put in front moves the first @ to column 2, which is why the places begin with
    // 1:2.
    EXPECT_EQ(misses_of(scan_template(" " + c.written)), c.misses) << c.written;
  }
}

TEST(TemplateScan, TellsATemplateThatNamesNoCode) {
  const struct {
    const char* written;
    // Near misses do not count as codes, nor does a code after the Ctrl-Z.
    bool names_no_code;
  } cases[] = {
      {"", true},
      {"sysop@board.example @inbound@ @INBOUNDS@", true},
      {"Drawn by hand\x1a@RUNS@", true},
      {"@RUNS@", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scan_template(c.written).names_no_code(), c.names_no_code) << c.written;
  }
}

TEST(TemplateScan, FindsTheNumbersTooWideForTheirCodes) {
  TemplateValues values;
  // Index 0 is INBOUND and index 6 is DUMPED.
  values.totals[0] = 1234;
  values.totals[6] = -2;
  values.latest_days = {{"24Dec26", 12, {}}};
  TemplateScan scan = scan_template(
      "@INBOUND-R3@ @INBOUND-R4@ @INBOUND@ @INBOUND-L@\n"
      "@DUMPED-Z1@ @DUMPED-Z2@ @TITLE1-L1@ @DAY1_RUNS-C1@ @DAY9_RUNS-C1@ @DAY1_INBOUND_BAR-L1@");
  std::vector<std::string> unfit;
  for (const UnfitNumber& number : numbers_that_do_not_fit(scan, values)) {
    unfit.push_back(std::to_string(number.code.place.line) + ":" +
                    std::to_string(number.code.place.column) + " " + number.code.name + " " +
                    number.number);
  }
  // The minus sign counts, so -2 needs 2 characters and fits Z2 but not Z1. INBOUND-L without a
  // number has the code's 11 characters, enough for 1234. Titles and bars are not numbers, and day
  // 9 has no value, so their width of 1 is not reported.
  EXPECT_EQ(unfit,
            (std::vector<std::string>{"1:1 INBOUND 1234", "2:1 DUMPED -2", "2:37 DAY1_RUNS 12"}));
}

}  // namespace
}  // namespace quorveld
