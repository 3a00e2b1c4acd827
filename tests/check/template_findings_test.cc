// The check of the sysop's templates, in memory: a configuration that names
// a template of a few bytes for each finding, with the report line it must
// produce and the exit code, and the report's list of each template's codes.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "check/check.h"
#include "check/report_lines.h"
#include "support/config_file.h"
#include "testing/memory_file_system.h"
#include "testing/test_logs.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only
using Lines = std::vector<std::string>;

// The line of value `value` in config_file().
int config_line(int value) {
  return 2 * value + 3;
}

// "warning: value 44, line 91: " for the ANSI bulletin's template.
std::string at_ansi_template(const char* severity) {
  return std::string(severity) + ": value " + std::to_string(kAnsiTemplateValue) + ", line " +
         std::to_string(config_line(kAnsiTemplateValue)) + ": ";
}

// The report's lines as printed, unwrapped by nothing.
Lines raw_lines(const std::string& report) {
  Lines lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

bool has(const Lines& lines, const std::string& wanted) {
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

struct Checked {
  CheckOutcome outcome;
  std::vector<std::string> events;
};

// The check of config_file(`values`) beside the log and `files`, each a
// path and its bytes.
Checked check_with(const std::map<int, std::string>& values,
                   const std::map<std::string, std::string>& files = {}) {
  MemoryFileSystem memory;
  memory.add_file("QUORVELD.CFG", config_file(values));
  memory.add_file("MAIL.LOG", kInboundNight);  // 142 inbound messages
  for (const auto& [path, bytes] : files) {
    memory.add_file(path, bytes);
  }
  Checked checked;
  checked.outcome = check_configuration(memory, {}, false, "/bbs");
  checked.events = memory.events();
  return checked;
}

Checked check_template(const std::string& bytes) {
  return check_with({{kAnsiTemplateValue, "MAIN.ANS"}}, {{"MAIN.ANS", bytes}});
}

TEST(TemplateCheck, WarnsWithThePlaceInTheTemplate) {
  const std::string main = "the template \"MAIN.ANS\" ";
  const struct {
    const char* name;
    std::string bytes;
    std::string wanted;  // a whole finding
  } cases[] = {
      {"a name in lower case", "\xC9\xCD @TITLE1@\r\n  @inbound-r5@",
       main + "has @inbound-r5@ at line 2, column 3, which is no code: a code is written in "
              "upper case, so a run leaves it as it stands. Fix: write @INBOUND-R5@."},
      {"a name a letter off", "@RUNS@ @INBOUNDS-L9@",
       main + "has @INBOUNDS-L9@ at line 1, column 8, which names no code; INBOUND is one, so a "
              "run leaves it as it stands. Fix: write @INBOUND-L9@ if that is meant."},
      {"an unknown modifier", "@RUNS@\n\n @OUTBOUND-X4@",
       main + "has @OUTBOUND-X4@ at line 3, column 2, which is no code: after the name's hyphen "
              "comes L, R, C or Z, then the width in digits, if any, so a run leaves it as it "
              "stands. Fix: write @OUTBOUND-R8@ (right-justified to 8 columns), say, or "
              "@OUTBOUND@."},
      {"a day the codes do not reach", "@RUNS@ @DAY32_RUNS@",
       main + "has @DAY32_RUNS@ at line 1, column 8, which is no code: the days go from DAY1, "
              "the latest, to DAY31, so a run leaves it as it stands. Fix: name a day from DAY1 "
              "to DAY31."},
      {"a width over 255", "@DUMPED-L300@",
       main + "has @DUMPED-L300@ at line 1, column 1, whose width 300 is over the widest a code "
              "may be, 255; a run takes it as 255. Fix: give a width of at most 255."},
      {"tonight's number wider than its code", "\xB3 @INBOUND-Z2@ \xB3",
       main + "has a code of INBOUND at line 1, column 3, 2 columns wide, but tonight's value is "
              "142, which a run writes whole: the line grows by 1 column. Fix: widen the code to "
              "3 columns (@INBOUND-Z3@) and the drawing around it with it."},
      {"no code at all",
       "\x1B[1;37mWelcome, caller!\r\n\x1A"
       "SAUCE00 @INBOUND@",
       main + "names no code, so its bulletin is the template as it stands, with no value "
              "filled in. Fix: write codes such as @INBOUND@ where the values go."},
      {"saved in UTF-8", "\xE2\x95\x94\xE2\x95\x90 @INBOUND@\r\n",
       main + "is saved in UTF-8 (<E2><95><94> at line 1, column 1), which a run copies byte "
              "for byte: callers' terminals read code page 437 and show each such character as "
              "two to four others. Fix: save it in code page 437, as ANSI editors such as "
              "PabloDraw and Moebius save it."},
      {"saved as UTF-16", std::string("@\0R\0U\0N\0S\0@\0 \0 \0", 16),
       main + "is saved as UTF-16, which a run copies byte for byte: callers see a NUL byte "
              "beside every character. Fix: save it in code page 437, as ANSI editors such as "
              "PabloDraw and Moebius save it."},
  };
  for (const auto& c : cases) {
    Checked checked = check_template(c.bytes);
    Lines findings = findings_lines(checked.outcome.report);
    EXPECT_TRUE(has(findings, at_ansi_template("warning") + c.wanted)) << c.name << "\n"
                                                                       << checked.outcome.report;
    EXPECT_EQ(checked.outcome.exit_code, 1) << c.name;
  }
}

// Code-page-437 art holds bytes that look like the start of a UTF-8
// character, but not all of its bytes beyond ASCII are.
TEST(TemplateCheck, TakesCodePage437ArtForWhatItIs) {
  Checked checked = check_template("\xDB\xB1\xB1 @INBOUND@ \xC9\xCD\xBB \x82t\x82");
  EXPECT_EQ(checked.outcome.exit_code, 0) << checked.outcome.report;
}

// A run fails before it touches any bulletin on a template it cannot read,
// and the verdict says so.
TEST(TemplateCheck, ATemplateARunCannotReadIsAnError) {
  const std::string at = at_ansi_template("error");
  const struct {
    const char* name;
    std::map<std::string, std::string> files;
    std::string wanted;
    std::string path = "MAIN.ANS";
  } cases[] = {
      {"missing",
       {},
       at + "the template \"MAIN.ANS\" does not open: No such file or directory; a run fails "
            "before it writes any bulletin. Fix: give the path of the template, or write NONE."},
      {"the log",
       {},
       at + "the template \"MAIL.LOG\" may not be a template: it is the log MAIL.LOG; a run "
            "fails before it writes any bulletin. Fix: give the template a file of its own.",
       "MAIL.LOG"},
      {"larger than 1 MiB",
       {{"MAIN.ANS", std::string((1 << 20) + 1, 'x')}},
       at + "the template \"MAIN.ANS\" cannot be read: it is larger than 1 MiB, which no "
            "template may be; a run fails before it writes any bulletin. Fix: make it a "
            "template of at most 1 MiB, or write NONE."},
  };
  for (const auto& c : cases) {
    Checked checked = check_with({{kAnsiTemplateValue, c.path}}, c.files);
    Lines findings = findings_lines(checked.outcome.report);
    EXPECT_TRUE(has(findings, c.wanted)) << c.name << "\n" << checked.outcome.report;
    EXPECT_TRUE(has(findings, "Findings: 0 warnings, 1 error; a run would fail")) << c.name;
    EXPECT_EQ(checked.outcome.exit_code, 2) << c.name;
  }
}

// The report lists each template with its codes, each code with its line
// and column in the template, its name and its width, in 80 columns, and
// the extra bulletin beside the others; the values left out after the last
// given are one row.
TEST(TemplateCheck, ListsEachTemplatesCodesAndReadsItOnce) {
  const std::string nights =
      "\xC9\xCD\xCD\xBB Last nights of @TITLE1@\r\n"
      "@DAY1_DATE@ @DAY1_INBOUND_BAR-L40@ @DAY1_INBOUND-R5@\r\n"
      "@DAY2_DATE@ @DAY2_INBOUND_BAR@ @RUNS-C@ mail@board\r\n";
  Checked checked = check_with({{kAsciiTemplateValue, "NIGHTS.ASC"},
                                {kFirstPairValue, "T.ANS"},
                                {kFirstPairValue + 1, "NIGHTS.BBS"}},
                               {{"NIGHTS.ASC", nights}, {"T.ANS", "@RUNS@"}});
  EXPECT_EQ(checked.outcome.exit_code, 0) << checked.outcome.report;
  const Lines lines = raw_lines(checked.outcome.report);
  const Lines listed = {
      "Templates",
      "  value 45, the template of the ASCII bulletin: NIGHTS.ASC, 136 bytes, 7 codes",
      "        line 1, column 21: TITLE1, as long as its value",
      "        line 2, column 1: DAY1_DATE, as long as its value",
      "        line 2, column 13: DAY1_INBOUND_BAR, 40 columns, left-justified",
      "        line 2, column 36: DAY1_INBOUND, 5 columns, right-justified",
      "        line 3, column 1: DAY2_DATE, as long as its value",
      "        line 3, column 13: DAY2_INBOUND_BAR, 18 columns",
      "        line 3, column 32: RUNS, 8 columns, centred",
      "  value 47, the template of extra bulletin 1: T.ANS, 6 bytes, 1 code",
      "        line 1, column 1: RUNS, as long as its value",
      "",
  };
  auto start = std::find(lines.begin(), lines.end(), "Templates");
  ASSERT_LT(listed.size(), static_cast<std::size_t>(lines.end() - start)) << checked.outcome.report;
  EXPECT_EQ(Lines(start, start + static_cast<std::ptrdiff_t>(listed.size())), listed);
  EXPECT_TRUE(has(lines, "  extra bulletin 1, NIGHTS.BBS: would be created"));
  EXPECT_TRUE(has(lines, "   46   95  the template of the RIP bulletin"));
  EXPECT_TRUE(has(lines, "            \"NONE\" (the built-in screen)"));
  EXPECT_TRUE(has(lines, "49-78    -  the template of extra bulletin 2, ..., extra bulletin 16"));
  EXPECT_TRUE(has(lines, "            (left out) each \"NONE\""));
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  // Each file read once, and nothing opened for writing.
  EXPECT_EQ(checked.events, (Lines{"config QUORVELD.CFG", "template NIGHTS.ASC", "template T.ANS",
                                   "log MAIL.LOG"}));
}

// What the pairs of a template and an extra bulletin can get wrong: a
// bulletin without a template (the run fails), a template for a bulletin
// switched off, and a pair after the one of NONE and NONE, which ends them.
TEST(TemplateCheck, JudgesThePairsAndWhatEachTemplateFills) {
  const int pair = kFirstPairValue;
  const std::map<std::string, std::string> files = {{"T.ANS", "@RUNS@"}};
  const struct {
    const char* name;
    std::map<int, std::string> values;
    std::string wanted;
    int exit_code;
  } cases[] = {
      {"an extra bulletin without a template",
       {{pair + 1, "NIGHTS.BBS"}},
       "error: value 48, line 99: extra bulletin 1 \"NIGHTS.BBS\" has no template (value 47 is "
       "NONE), so a run would have nothing to fill it with. Fix: name its template, or write "
       "NONE for the bulletin too.",
       2},
      {"a template of a bulletin switched off",
       {{kRipPathValue, "NONE"}, {kRipTemplateValue, "T.ANS"}},
       "warning: value 46, line 95: the template \"T.ANS\" fills nothing: the RIP bulletin is "
       "switched off (value 5 is NONE). Fix: give the bulletin's path, or write NONE for the "
       "template too.",
       1},
      {"a pair after the end of the pairs",
       {{pair, "T.ANS"}, {pair + 1, "ONE.BBS"}, {pair + 4, "T.ANS"}, {pair + 5, "THREE.BBS"}},
       "warning: value 51, line 105: extra bulletin 3 (values 51 and 52) comes after the pair "
       "of NONE and NONE of values 49 and 50, which ends the extra bulletins: a run never reads "
       "it. Fix: remove the pair of NONE and NONE, or write the extra bulletins before it.",
       1},
  };
  for (const auto& c : cases) {
    Checked checked = check_with(c.values, files);
    EXPECT_TRUE(has(findings_lines(checked.outcome.report), c.wanted)) << c.name << "\n"
                                                                       << checked.outcome.report;
    EXPECT_EQ(checked.outcome.exit_code, c.exit_code) << c.name;
  }
}

}  // namespace
}  // namespace quorveld
