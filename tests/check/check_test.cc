// The check of a configuration, in memory: one small configuration (or log)
// for each finding, with the report line it must produce and the exit code.
#include "check/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>

#include "check/report.h"
#include "check/report_lines.h"
#include "input/config_reader.h"
#include "support/config_file.h"
#include "system/console_text.h"
#include "system/path_rules.h"
#include "testing/memory_file_system.h"
#include "testing/test_logs.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

// The cases below are tied to this log's length: a Ctrl-Z put in at byte 44 makes it 135 bytes
// with 90 after the mark, so the log itself is 134 bytes long. A change to the shared log changes
// those figures too.
const std::string& kLog = testing_support::kInboundNight;

// The 44 values without comments, the first `count` of them, each replaced
// where `values` says.
std::string bare(std::map<int, std::string> values = {}, int count = 0) {
  // A count of 0 stands for "not given" and lets value_lines_for pick the number of lines. A
  // positive count wins over it, so a replacement whose index is at or beyond the count is
  // silently left out: with 43, the last value written is 42.
  count = count > 0 ? count : value_lines_for(values);
  std::string text;
  for (int line = 0; line < count; ++line) {
    // The test with count comes first because values[line] would insert an empty string for an
    // absent key. It also lets a replacement be empty on purpose, as the case of the empty
    // bulletin path needs. The operator is not const, which is why the map is taken by value.
    text += (values.count(line) ? values[line] : default_value(line)) + "\r\n";
  }
  return text;
}

// The match is with a whole entry, not a part of one, so a missing or extra word fails. The wanted
// findings are written unbroken although the report wraps them (the exact text for OTHER.CFG below
// shows it), so the comparison is made on what report_lines gives back and not on the raw text.
bool has_line(const std::string& report, const std::string& wanted) {
  std::vector<std::string> lines = report_lines(report);
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// The empty argument list makes the check take QUORVELD.CFG, so each test using this helper must
// add its configuration under that name. The false keeps colour codes out, which would otherwise
// break the comparison of whole lines.
CheckOutcome check(MemoryFileSystem& files) {
  return check_configuration(files, {}, false, "/bbs");
}

// Guards against false alarms: each of these files departs from the plain 44 lines in some way
// that a run tolerates, and must give exit code 0 and the line that says there are no findings.
TEST(Check, ACleanConfigurationHasNoFindings) {
  // In the Ctrl-Z case the count is kConfigValueCount, not 44, so the mark comes after the last
  // value a run would read. The same mark earlier in the file is a finding, as the warnings below
  // show.
  const std::pair<const char*, std::string> cases[] = {
      {"the example's values", config_file()},
      // The file ends for a run where it would stop reading anyway.
      {"a Ctrl-Z right after the last value",
       bare({}, kConfigValueCount) + "\x1A" + "not read\r\n"},
      // Those values take NONE from an empty line, as from the end of the file.
      {"three NONE after the 44th", bare() + "NONE\r\nNONE\r\nNONE\r\n"},
      {"empty lines after the 44th", bare() + "\r\n\r\n"},
      // A run skips it, as the check does.
      {"a UTF-8 byte-order mark before a comment", "\xEF\xBB\xBF;c\r\n" + bare()},
  };
  for (const auto& [name, config] : cases) {
    // A new file system for each case keeps the list of events from carrying over, which the exact
    // comparison of that list depends on.
    MemoryFileSystem files;
    files.add_file("QUORVELD.CFG", config);
    files.add_file("MAIL.LOG", kLog);
    CheckOutcome outcome = check(files);
    EXPECT_EQ(outcome.exit_code, 0) << name << "\n" << outcome.report;
    EXPECT_TRUE(has_line(outcome.report, "Findings: none; a run would complete")) << name << "\n"
                                                                                  << outcome.report;
    // The list is compared in full and in order: the configuration has to be opened before the
    // log, since it holds the log's path. An opening of a bulletin, or a second opening of either
    // file, would add an entry and fail the case.
    EXPECT_EQ(files.events(), (std::vector<std::string>{"config QUORVELD.CFG", "log MAIL.LOG"}))
        << name << ": only reading opens, each file once";
  }
}

// One row of the tables below. It is an aggregate filled by position, so a row that brings its own
// log must first give nullptr for prepare, and a new field in the middle would shift the existing
// rows.
struct Case {
  const char* name;
  std::string config;
  std::string wanted;  // a whole line of the report
  // This belongs to the whole report, not just to the wanted line. The Ctrl-Z at byte 20 of the
  // configuration is itself a warning, yet its row expects 2: the file is cut at value 2, so the
  // bulletin paths in values 3 to 5 stay empty, and an empty bulletin path is an error.
  int exit_code;
  // Changes the files after both have been added, for states that text alone cannot express, such
  // as a link, a folder, a denied permission or a read that fails.
  std::function<void(MemoryFileSystem&)> prepare = nullptr;
  std::string log = kLog;
};

// Asks for one line and the exit code, and does not forbid further findings. A log without a begin
// line, for example, also brings a finding about the period row. A test that needs the complete
// set has to compare it itself, as the one on the order of findings does.
void expect_finding(const Case& c) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", c.config);
  files.add_file("MAIL.LOG", c.log);
  // Calling an empty std::function throws std::bad_function_call, so rows without a prepare step
  // must skip this.
  if (c.prepare) {
    c.prepare(files);
  }
  CheckOutcome outcome = check(files);
  EXPECT_TRUE(has_line(outcome.report, c.wanted)) << c.name << "\n" << outcome.report;
  EXPECT_EQ(outcome.exit_code, c.exit_code) << c.name;
}

// The lengths are chosen to cross the limit of 256. A comment of 301 characters is read as 256 and
// 45, and the second piece, no longer starting with a semicolon, becomes value 0. A value line of
// 600 is read as 256, 256 and 88 and so fills values 0 to 2. Both rows are errors with exit code
// 2, because each later value moves to a wrong place.
TEST(Check, WarnsOfWhatRunsButIsProbablyNotMeant) {
  // Exactly 58 characters, one more than a bulletin shows. With "xyz" added the title has 61, and
  // the cut after 57 drops the last four, "!xyz". Rewording this text means keeping its length or
  // changing the expected message.
  const std::string t58 = "Mail Report of the Rusty Modem BBS for every caller of it!";
  const Case cases[] = {
      {"too few values", bare({}, 10),
       "warning: value 10, line 10: the file ends after 10 values; values 10 to 43 stay empty or "
       "0. Fix: add the missing value lines (man 5 quorveld.cfg lists all 44).",
       1},
      {"one value too few, not a text", bare({{kTopTextValue, "12"}}, 43),
       "warning: value 43, line 43: the file ends after 43 values; value 43 stays empty or 0. "
       "Fix: add the missing value lines (man 5 quorveld.cfg lists all 44).",
       1},
      {"long comment", ";" + std::string(300, 'c') + "\r\n" + bare(),
       "error: value 0, line 1: line 1 is a comment of 256 characters or more; a run reads it "
       "in pieces of 256 and takes the pieces after the first as value 0, which shifts every "
       "value after them. Fix: break the comment into lines of fewer than 256 characters.",
       2},
      {"long value line", bare({{kTitle1Value, std::string(600, 't')}}),
       "error: value 0, line 1: line 1 has 256 characters or more; a run reads it in pieces of "
       "256 that fill values 0 to 2, which shifts every value after them. Fix: shorten the line "
       "to fewer than 256 characters.",
       2},
      {"lower-case none path", bare({{kRipPathValue, "none"}}),
       "warning: value 5, line 6: \"none\" is not NONE: a run takes it as the name of a file. "
       "Fix: write NONE in upper case to switch it off.",
       1},
      {"lower-case none text", bare({{kBottomTextValue, "None"}}),
       "warning: value 43, line 44: \"None\" is not NONE: every bulletin shows it as a line of "
       "text. Fix: write NONE in upper case to switch it off.",
       1},
      {"long title", bare({{kTitle2Value, t58 + "xyz"}}),
       "warning: value 1, line 2: the title has 61 characters; the bulletins cut it after 57, "
       "dropping \"!xyz\". Fix: shorten it to 57 characters.",
       1},
      {"long title cut inside a character",
       bare({{kTitle1Value, std::string(56, 'a') + "\xC3\xA9"}}),
       "warning: value 0, line 1: the title has 58 characters; the bulletins cut it after 57 "
       "(inside a UTF-8 character), dropping \"<A9>\". Fix: shorten it to 57 characters.",
       1},
      {"title with spaces around it", bare({{kTitle1Value, " Mail "}}),
       "warning: value 0, line 1: the title has spaces around it, which move it off the centre. "
       "Fix: remove them.",
       1},
      {"path with a space before it", bare({{kAnsiPathValue, " OUT.ANS"}}),
       "warning: value 3, line 4: the path has spaces before it, which are part of the name. "
       "Fix: remove them.",
       1},
      {"title saved in code page 1252", bare({{kTitle1Value, "Caf\xE9 Z\xFCrich"}}),
       "warning: value 0, line 1: the title \"Caf<E9> Z<FC>rich\" reads \"" +
           console_text(U"Caf\u0398 Z\u207Frich") +
           "\" in code page 437, as the bulletins and DOS read it, but \"" +
           console_text(U"Caf\u00E9 Z\u00FCrich") +
           "\" in code page 1252, in which Windows editors such as Notepad save. Fix: save the "
           "configuration in the OEM code page (437), or use plain ASCII.",
       1},
      {"path saved in code page 1252", bare({{kAsciiPathValue, "R\xC9SUM\xC9.ASC"}}),
       "warning: value 4, line 5: the path \"R<C9>SUM<C9>.ASC\" reads \"" +
           console_text(U"R\u2554SUM\u2554.ASC") +
           "\" in code page 437, as the bulletins and DOS read it, but \"" +
           console_text(U"R\u00C9SUM\u00C9.ASC") +
           "\" in code page 1252, in which Windows editors such as Notepad save. Fix: save the "
           "configuration in the OEM code page (437), or use plain ASCII.",
       1},
      {"number with a space", bare({{kFirstColourValue + 1, "44 "}}),
       "warning: value 7, line 8: the number has spaces after it. Fix: remove them.", 1},
      {"not a number", bare({{kFirstColourValue, "bright"}}),
       "warning: value 6, line 7: \"bright\" is not a number, so a run reads 0. Fix: write 1, the "
       "number of bright here.",
       1},
      {"a word that is no colour", bare({{kFirstColourValue + 1, "sky"}}),
       "warning: value 7, line 8: \"sky\" is not a number, so a run reads 0. Fix: write a number.",
       1},
      {"text after a number", bare({{kFirstColourValue, "1b"}}),
       "warning: value 6, line 7: the number has text after it, \"b\", which a run drops: it reads "
       "1. Fix: write only the number, 1.",
       1},
      {"beyond 16 bits", bare({{kFirstColourValue + 5, "99999999999"}}),
       "warning: value 11, line 12: the number does not fit 16 bits, so a run keeps its low 16 "
       "bits, -6145. Fix: write a number from 0 to 255.",
       1},
      {"attribute other than 0 or 1", bare({{kFirstColourValue + 4, "5"}}),
       "warning: value 10, line 11: the attribute 5 is neither 0 (normal) nor 1 (bright). Fix: "
       "write 0 or 1.",
       1},
      {"colour over 255", bare({{kFirstColourValue + 5, "300"}}),
       "warning: value 11, line 12: the colour value 300 is over 255, no colour code. Fix: use 30 "
       "to 37 here.",
       1},
      {"colour of 255, the most two hex digits hold", bare({{kFirstColourValue + 5, "255"}}),
       "warning: value 11, line 12: 255 is no colour code. Fix: use 30 to 37 here.", 1},
      {"negative colour", bare({{kFirstColourValue + 1, "-4"}}),
       "warning: value 7, line 8: the colour value -4 is below 0, no colour code; the RIP "
       "bulletin writes it as FFFC, more than its two hex digits hold. Fix: use 40 to 47 here.",
       1},
      {"no colour code", bare({{kFirstColourValue + 5, "38"}}),
       "warning: value 11, line 12: 38 is no colour code. Fix: use 30 to 37 here.", 1},
      {"background in a foreground place", bare({{kFirstColourValue + 5, "46"}}),
       "warning: value 11, line 12: 46 is a background code where a foreground is expected. "
       "Fix: use 30 to 37 here (36 for the same colour).",
       1},
      {"foreground in a background place", bare({{kFirstColourValue + 3, "34"}}),
       "warning: value 9, line 10: 34 is a foreground code where a background is expected. Fix: "
       "use 40 to 47 here (44 for the same colour).",
       1},
      // A tab between two words stands for a blank; beside one, it goes.
      {"control byte in a title", bare({{kTitle1Value, "Mail\tReport"}}),
       "warning: value 0, line 1: the title holds the control byte <09> at column 5. Fix: "
       "replace it with a blank.",
       1},
      {"a tab beside a blank in a title", bare({{kTitle1Value, "Mail \tReport"}}),
       "warning: value 0, line 1: the title holds the control byte <09> at column 6. Fix: remove "
       "it.",
       1},
      // DEL is a control byte too, and shown by its number like the others.
      {"DEL in a title", bare({{kTitle1Value, "Mail\x7FReport"}}),
       "warning: value 0, line 1: the title holds the control byte <7F> at column 5. Fix: remove "
       "it.",
       1},
      {"UTF-8 in a title", bare({{kTitle2Value, "Caf\xC3\xA9 BBS"}}),
       "warning: value 1, line 2: the title holds UTF-8 text (<C3><A9> at column 4), which "
       "callers see as other characters. Fix: write it in code page 437 or plain ASCII.",
       1},
      {"terminal control bytes in the top text", bare({{kTopTextValue, "\x1B[2J"}}),
       "warning: value 42, line 43: the text holds terminal control bytes (<1B> at column 1), "
       "which every bulletin sends to callers as they stand. Fix: remove them, unless they are "
       "terminal commands you mean to send.",
       1},
      {"values after the last", bare({}, kConfigValueCount) + ";c\r\nextra\r\nmore\r\n",
       "warning: value 78, line 81: 2 more value lines from line 81 on are never read: a run "
       "stops after the 79th value. Fix: remove them, or find the value line too many above (a "
       "comment without its \";\").",
       1},
      {"one value after the last", bare({}, kConfigValueCount) + "extra\r\n",
       "warning: value 78, line 80: 1 more value line from line 80 on is never read: a run "
       "stops after the 79th value. Fix: remove it, or find the value line too many above (a "
       "comment without its \";\").",
       1},
      {"Ctrl-Z in the configuration", bare().substr(0, 20) + "\x1A" + bare().substr(20),
       "warning: value 2: a Ctrl-Z at byte 20 ends the file for a run; 180 bytes after it are "
       "never read. Fix: remove the Ctrl-Z.",
       2},
      {"no begin line in the log", bare(),
       "warning: value 2, line 3: the log holds no begin line (\"  Begin Alexi/Mail \"), so the "
       "bulletins show no period. Fix: check that the path names the log Alexi/Mail writes.",
       1, nullptr, "  03:15:11  Total inbound messages processed: 142\r\n"},
      {"Ctrl-Z in the log", bare(),
       "warning: value 2, line 3: the log has a Ctrl-Z at byte 44 of 135; a run reads nothing "
       "after it (90 bytes). Fix: remove the Ctrl-Z from the log.",
       1, nullptr, kLog.substr(0, 44) + "\x1A" + kLog.substr(44)},
  };
  // The numbers expected above follow from 16-bit arithmetic. 99999999999 is 174876E7FF in
  // hexadecimal; its low 16 bits, E7FF, are 59391, which as a signed number is 59391 - 65536 =
  // -6145. In the same way -4 becomes FFFC. For a code in the wrong place, the suggested one
  // differs by 10: 46 gives 36, and 34 gives 44.
  for (const Case& c : cases) {
    expect_finding(c);
  }
}

// In each row the wanted line is an error and the exit code is 2. The cause lies either in a value
// alone or in the state of the files, and the wording has to tell similar causes apart, such as a
// log that does not open and one that opens but fails while being read.
TEST(Check, FailsWhereARunWouldFail) {
  auto add_folder = [](const std::string& path) {
    // The path is captured by value because the returned function runs later, in expect_finding.
    // By then the temporary string that the parameter refers to is gone, and a captured reference
    // would dangle.
    return [path](MemoryFileSystem& files) { files.add_directory(path); };
  };
  const Case cases[] = {
      {"log switched off", bare({{kLogPathValue, "NONE"}}),
       "error: value 2, line 3: the log is switched off (NONE), so a run stops at once and "
       "writes no bulletin. Fix: give the path of Alexi/Mail's log.",
       2},
      {"log missing", bare({{kLogPathValue, "GONE.LOG"}}),
       "error: value 2, line 3: the log \"GONE.LOG\" does not open: No such file or directory. "
       "Fix: give the path of Alexi/Mail's log.",
       2},
      {"log a folder", bare({{kLogPathValue, "LOGS"}}),
       "error: value 2, line 3: the log \"LOGS\" does not open: Is a directory. Fix: give the "
       "path of Alexi/Mail's log.",
       2, add_folder("LOGS")},
      {"log unreadable", bare(),
       "error: value 2, line 3: the log cannot be read to its end: Input/output error. Fix: "
       "check the disk and the file.",
       2, [](MemoryFileSystem& files) { files.fail_reads_at("MAIL.LOG", 10); }},
      {"every bulletin off",
       bare({{kAnsiPathValue, "NONE"}, {kAsciiPathValue, "NONE"}, {kRipPathValue, "NONE"}}),
       "error: value 3, line 4: every bulletin is switched off (values 3 to 5 are NONE), so a "
       "run writes nothing. Fix: give the path of at least one bulletin.",
       2},
      {"empty bulletin path", bare({{kAnsiPathValue, ""}}),
       "error: value 3, line 4: the ANSI bulletin \"\" would fail to open: the path is empty. "
       "Fix: give a path, or NONE to switch it off.",
       2},
      {"bulletin a folder", bare({{kAsciiPathValue, "SCREENS"}}),
       "error: value 4, line 5: the ASCII bulletin \"SCREENS\" would fail to open: it is a "
       "folder. Fix: name a file in that folder.",
       2, add_folder("SCREENS")},
      {"bulletin folder missing", bare({{kRipPathValue, "GONE/OUT.RIP"}}),
       "error: value 5, line 6: the RIP bulletin \"GONE/OUT.RIP\" would fail to open: its folder "
       "does not exist. Fix: create the folder or correct the path.",
       2},
      {"bulletin is the log", bare({{kAnsiPathValue, "MAIL.LOG"}}),
       "error: value 3, line 4: the ANSI bulletin \"MAIL.LOG\" would fail to open: it is the log "
       "MAIL.LOG. Fix: give each bulletin a file of its own.",
       2},
      {"bulletin is the configuration", bare({{kRipPathValue, "QUORVELD.CFG"}}),
       "error: value 5, line 6: the RIP bulletin \"QUORVELD.CFG\" would fail to open: it is the "
       "configuration file QUORVELD.CFG. Fix: give each bulletin a file of its own.",
       2},
      // A link is one file under two names: its id tells, not its name.
      {"bulletin a link to the log", bare(),
       "error: value 3, line 4: the ANSI bulletin \"OUT.ANS\" would fail to open: it is the log "
       "MAIL.LOG. Fix: give each bulletin a file of its own.",
       2, [](MemoryFileSystem& files) { files.add_link("OUT.ANS", "MAIL.LOG"); }},
      {"one path twice", bare({{kRipPathValue, "OUT.ANS"}}),
       "error: value 5, line 6: the RIP bulletin \"OUT.ANS\" would fail to open: it is the same "
       "file as the bulletin OUT.ANS. Fix: give each bulletin a file of its own.",
       2},
      {"bulletin not writable", bare(),
       "error: value 4, line 5: the ASCII bulletin \"OUT.ASC\" would fail to open: no permission "
       "to write it (Permission denied). Fix: let the user who runs QUORVELD write it (clear its "
       "read-only mark, or grant the permission), or name another file.",
       2,
       [](MemoryFileSystem& files) {
         // The file has to exist for this message. With a bulletin already there, the permission
         // that counts is the one to write the file itself; the next row has no such file and is
         // refused by its folder instead.
         files.add_file("OUT.ASC", "last night's");
         files.deny_writing("OUT.ASC");
       }},
      {"bulletin in a folder not writable", bare({{kRipPathValue, "SCREENS/OUT.RIP"}}),
       "error: value 5, line 6: the RIP bulletin \"SCREENS/OUT.RIP\" would fail to open: no "
       "permission to create a file in its folder (Permission denied). Fix: let the user who "
       "runs QUORVELD write it (clear its read-only mark, or grant the permission), or name "
       "another file.",
       2,
       [](MemoryFileSystem& files) {
         // OUT.RIP is deliberately not added. The folder exists, so the finding is not the one
         // about a missing folder, and the refusal concerns creating a file in it.
         files.add_directory("SCREENS");
         files.deny_writing("SCREENS");
       }},
  };
  for (const Case& c : cases) {
    expect_finding(c);
  }
}

// Findings come in the order of the values they are about, whichever part of
// the check found them: here the file's, the values' and the log's.
TEST(Check, ListsTheFindingsInTheOrderOfTheValues) {
  // Built so that the findings come from different places: a title with spaces (value 0), a log
  // without a begin line (value 2), an attribute of 5 (value 10) and a file that ends after 40
  // lines, whose first missing value is 40. A report that merely joined the parts one after the
  // other would not give this order.
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG",
                 bare({{kTitle1Value, " Mail "}, {kFirstColourValue + 4, "5"}}, 40));
  files.add_file("MAIL.LOG", "  03:15:11  Total inbound messages processed: 142\r\n");
  std::istringstream report(check(files).report);
  std::vector<std::string> places;
  for (std::string line; std::getline(report, line);) {
    // A long finding continues on indented lines, which these prefixes do not match, so each
    // finding is counted once.
    if (line.starts_with("warning: ") || line.starts_with("error: ")) {
      places.push_back(line.substr(0, line.find_first_of(",:", line.find(' ') + 1)));
    }
  }
  // Value 2 has two: the log has no begin line, and so the period row is
  // narrower than the box.
  EXPECT_EQ(places,
            (std::vector<std::string>{"warning: value 0", "warning: value 2", "warning: value 2",
                                      "warning: value 10", "warning: value 40"}));
}

TEST(Check, AConfigurationThatDoesNotOpenEndsTheReport) {
  // Left empty, so the named configuration cannot be opened. The error has no value to point at,
  // and its message therefore starts without "value" and "line".
  MemoryFileSystem files;
  CheckOutcome outcome = check_configuration(files, {"OTHER.CFG"}, false, "/bbs");
  EXPECT_EQ(outcome.exit_code, 2);
  // Compared as a whole to show what is left out: with no configuration there are no values, log
  // or bulletins to describe. The folder is still given, since a wrong starting folder is a likely
  // reason for a file not being found.
  EXPECT_EQ(outcome.report,
            "QUORVELD 1.60 check of OTHER.CFG\n"
            "\n"
            "Configuration OTHER.CFG: does not open\n"
            "\n"
            "Relative paths, taken from the folder a run starts in:\n"
            "  /bbs\n"
            "  OTHER.CFG is " +
                path_in_folder("/bbs", "OTHER.CFG") +
                "\n"
                "\n"
                "Findings: 0 warnings, 1 error; a run would fail\n"
                "error: the configuration file does not open: No such file or directory. Fix:\n"
                "    give its path, or run in the folder that holds QUORVELD.CFG.\n");
}

TEST(Check, ShowsEachValueWhereItStandsAndWhatItMeans) {
  // A first line of 300 characters fills values 0 and 1, so value v comes
  // from the value line for v - 2 below, on line v, and value 43 is missing.
  MemoryFileSystem files;
  // The first line is read as pieces of 256 and 44. After it, a key given to bare() turns up two
  // values later: kFirstColourValue + 1 is 7, so its "44" is shown as value 9. With 41 lines the
  // last value filled is 42. The attribute 1 lands in value 10 and the colour 36 in value 11,
  // which is why 36 is explained as bright as well as cyan.
  files.add_file("QUORVELD.CFG", std::string(300, 't') + "\r\n" +
                                     bare({{kTitle1Value, "\x01Report"},
                                           {kFirstColourValue + 1, "44"},
                                           {kFirstColourValue + 2, "1"},
                                           {kFirstColourValue + 3, "36"},
                                           {kFirstColourValue + 5, "1x"}},
                                          41));
  // The shift also moves the paths: value 2 is now "\x01Report", and MAIL.LOG has become value 4,
  // a bulletin path. Other findings are therefore to be expected, and this test looks just at how
  // the values are shown.
  files.add_file("MAIL.LOG", kLog);
  std::string report = check(files).report;
  // The std::string around the plain literals is needed: the element type of a braced list in a
  // range-based for is deduced, and that fails if strings and character pointers are mixed.
  for (const std::string& line : {
           std::string("    0    1  title line 1 of the box"),
           "            \"" + std::string(256, 't') + "\"",
           std::string("    1    1  title line 2 of the box (piece 2 of line 1)"),
           "            \"" + std::string(44, 't') + "\"",
           std::string("    2    2  the Alexi/Mail log"),
           std::string("            \"<01>Report\""),
           std::string("    9    9  box, the background inside it: background colour code"),
           std::string("            44 = blue background"),
           std::string("   10   10  outer frame, top and left edges: attribute"),
           std::string("            1 = bright"),
           std::string("   11   11  outer frame, top and left edges: foreground colour code"),
           std::string("            36 = bright, cyan foreground"),
           std::string("   13   13  outer frame, bottom and right edges: foreground colour code"),
           std::string("            \"1x\", read as 1"),
           std::string("   43    -  line below the screen in every bulletin"),
           std::string("            (missing)"),
       }) {
    // Leading blanks count in this comparison, so it also holds the columns for number and line
    // and the indent of twelve under them.
    EXPECT_TRUE(has_line(report, line)) << line << "\n" << report;
  }
}

// A value appended to the table is explained after the others, which are
// explained as they were: with its line where the file gives it, and as
// left out, with its default, where the file ends before it.
TEST(Check, ExplainsAValueAppendedToTheTable) {
  // A copy, so that the table the program uses, and with it the other tests, stays as it is. The
  // new entry gets the index kConfigValueCount, the first one free after the existing values.
  std::vector<ConfigPosition> longer(kConfigPositions.begin(), kConfigPositions.end());
  longer.push_back(text_position(kConfigValueCount, ValueKind::kPath, "a template the test adds",
                                 nullptr, "NONE"));
  // The lines that give the added value: its number and line, its meaning,
  // then the value.
  auto head = [](const std::string& place) {
    char text[32];
    // The widths must match those of the report. With 79 values and "-" for the line this gives "
    // 79    -  ", twelve characters, so the value in the next row starts under the meaning. The
    // buffer of 32 leaves ample room, and snprintf would cut rather than overrun.
    std::snprintf(text, sizeof text, "%5d %4s  ", kConfigValueCount, place.c_str());
    return std::string(text) + "a template the test adds\n            ";
  };
  const std::pair<std::string, std::string> cases[] = {
      {bare({}, kConfigValueCount), head("-") + "(left out) \"NONE\" (switched off)\n"},
      {bare({}, kConfigValueCount) + "T.ANS\r\n",
       head(std::to_string(kConfigValueCount + 1)) + "\"T.ANS\"\n"},
  };
  for (const auto& [file, added] : cases) {
    MemoryFileSystem files;
    files.add_file("QUORVELD.CFG", file);
    // Two openings of the same file, because reading uses one up and both tables have to start
    // from its first byte. The files are declared before the readers built on them and so are
    // destroyed after them.
    std::unique_ptr<InputFile> first;
    std::unique_ptr<InputFile> second;
    ASSERT_TRUE(files.open_config("QUORVELD.CFG", &first).ok());
    ASSERT_TRUE(files.open_config("QUORVELD.CFG", &second).ok());
    TextReader read_now(*first);
    TextReader read_later(*second);
    Config config;
    ConfigSources now;
    ConfigSources later;
    // Reads with the program's own table and also fills config.colours, which both calls of
    // values_text below need. For this reader the extra line "T.ANS" lies beyond the last value.
    ASSERT_TRUE(read_config(read_now, &config, &now).ok());
    ASSERT_TRUE(read_values(read_later, longer, &later).ok());
    // Comparing with the old text plus the addition proves two things at once: the earlier values
    // are explained without any change, and the new one comes at the very end.
    EXPECT_EQ(values_text(later, config.colours, longer), values_text(now, config.colours) + added);
  }
}

// A bulletin a run would write in place rather than replace (here one with
// other links) is told, with the reason, beside those it would replace or
// make.
TEST(Check, SaysWhichBulletinsARunWouldWriteInPlace) {
  // Sets up the three outcomes side by side: OUT.ANS exists and is marked to be kept in place,
  // OUT.ASC just exists, and OUT.RIP is not added.
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", config_file());
  files.add_file("MAIL.LOG", kLog);
  files.add_file("OUT.ANS", "last night's");
  files.keep_in_place("OUT.ANS");
  files.add_file("OUT.ASC", "last night's");
  // Joined into one line because the report wraps its text, and a phrase broken across two lines
  // would not be found.
  const std::string report = as_one_line(check(files).report);
  // The ASCII text runs on into "RIP", the start of the next entry, to show that no reason follows
  // when a bulletin is simply replaced. Looking for "would be overwritten" alone would also match
  // the one written in place.
  for (const char* said :
       {"ANSI OUT.ANS: would be overwritten in place: it has other hard links, which keep "
        "sharing it",
        "ASCII OUT.ASC: would be overwritten RIP", "RIP OUT.RIP: would be created"}) {
    EXPECT_NE(report.find(said), std::string::npos) << said << "\n" << report;
  }
}

TEST(Check, PaintsOnlyWhenAskedTo) {
  MemoryFileSystem files;
  // The lower-case "none" supplies a warning, since without a finding there would be no severity
  // word to paint.
  files.add_file("QUORVELD.CFG", bare({{kRipPathValue, "none"}}));
  files.add_file("MAIL.LOG", kLog);
  // The same files serve both calls, so the flag is the sole difference between the plain report
  // and the painted one.
  EXPECT_EQ(check_configuration(files, {}, false, "/bbs").report.find('\x1B'), std::string::npos);
  std::string painted = check_configuration(files, {}, true, "/bbs").report;
  // The reset comes before the colon, so the colour covers the severity word and not the rest of
  // the finding.
  EXPECT_NE(painted.find("\x1B[1;33mwarning\x1B[0m: value 5"), std::string::npos) << painted;
}

}  // namespace
}  // namespace quorveld
