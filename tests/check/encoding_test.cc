// Files saved the wrong way, paths a run takes otherwise than they read, and
// the traps a run walks into without failing: one case each, with the finding
// that must come first, its line, what it must say, and the exit code.
#include "check/encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "check/check.h"
#include "check/report_lines.h"
#include "support/config_file.h"
#include "system/path_rules.h"
#include "testing/memory_file_system.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

// Builds small configurations and logs in memory, runs check_configuration over them and holds the
// report against literal text. Two of the tests are tables of Case rows that go through
// expect_first, which compares the finding after the summary line, the exit code and the number of
// findings. Files saved the wrong way are made from a good configuration by utf16 and without, so
// that the encoding is the one thing changed. Another test leaves the report aside and asks
// encoding_of directly about heads built byte by byte.
const std::string kLog =
    "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
    "  03:15:11  Total inbound messages processed: 142\r\n"
    "+ 03:15:17  Exiting with errorlevel 0\r\n";

// Widens each character by a NUL byte, which gives true UTF-16 for ASCII text only. "A" becomes 41
// 00 in little-endian order and 00 41 in big-endian order.
std::string utf16(const std::string& text, bool big_endian, bool mark) {
  std::string wide = mark ? (big_endian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : text) {
    // The braces make a string from a list of two characters, so the NUL is kept. Built from a
    // plain literal, the string would end at the NUL.
    wide += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return wide;
}

// `part` must not be empty: find would then match at the same place each time, and the loop would
// not end.
std::string without(std::string text, const std::string& part) {
  // The search goes on at `at` itself, not after it, because the erase has moved the following
  // text there. Two parts in a row are thus both removed.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

// Puts a line feed after each finding, so that the result is a text again, which expect_first can
// hand to report_lines.
std::string findings_of(const std::string& report) {
  std::string findings;
  for (const std::string& line : findings_lines(report)) {
    findings += line + "\n";
  }
  return findings;
}

// The rows fill the members by position, so a new member belongs at the end, with a default, or
// every row must change.
struct Case {
  const char* name;
  std::string config;
  // The first finding after the summary line, whole, and the exit code.
  std::string first;
  // In these tables a row whose first finding is an error expects 2, and one that starts with a
  // warning expects 1.
  int exit_code;
  std::string log = kLog;
  // The exact number of warnings and errors in the report, not a lower limit. The log without a
  // begin line is the row that expects a second one.
  int findings = 1;
};

void expect_first(const Case& c) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", c.config);
  files.add_file("MAIL.LOG", c.log);
  // The empty argument list names no configuration, so the check looks for QUORVELD.CFG, the name
  // the file was added under. "/bbs" stands for the folder a run starts in.
  CheckOutcome outcome = check_configuration(files, {}, false, "/bbs");
  std::vector<std::string> lines = report_lines(findings_of(outcome.report));
  // An ASSERT, because lines[1] is read next and would lie outside a shorter vector. It leaves
  // this function only; the caller's loop goes on with the next case.
  ASSERT_GE(lines.size(), 2u) << c.name << "\n" << outcome.report;
  EXPECT_EQ(lines[1], c.first) << c.name << "\n" << outcome.report;
  EXPECT_EQ(outcome.exit_code, c.exit_code) << c.name;
  std::size_t findings = 0;
  for (const std::string& line : lines) {
    // The condition takes in both comparisons before the 1 or 0 is added. The summary line and
    // lines that belong to a finding start otherwise and add 0.
    findings += line.starts_with("warning: ") || line.starts_with("error: ") ? 1 : 0;
  }
  EXPECT_EQ(findings, static_cast<std::size_t>(c.findings)) << c.name << "\n" << outcome.report;
}

// The end that the four wrong encodings share. The rows append it with +, which applies after the
// compiler has joined the literals before it.
const std::string kSaveAs =
    "Fix: save it as plain text, code page 437 or ASCII, with DOS or Unix line ends.";

// Each row keeps the default of one finding. A misread file would also give wrong values, so a
// second finding here means that the check went on to complain about those.
TEST(CheckEncoding, NamesAFileSavedTheWrongWayInsteadOfItsValues) {
  const std::string config = config_file();
  const Case cases[] = {
      {"UTF-16, little-endian with a mark", utf16(config, false, true),
       "error: line 1: the file is saved as UTF-16 (little-endian, told by its byte-order "
       "mark), two bytes for each character; a run reads one byte as one character. " +
           kSaveAs,
       2},
      {"UTF-16, big-endian with a mark", utf16(config, true, true),
       "error: line 1: the file is saved as UTF-16 (big-endian, told by its byte-order mark), "
       "two bytes for each character; a run reads one byte as one character. " +
           kSaveAs,
       2},
      {"UTF-16 without a mark", utf16(config, false, false),
       "error: line 1: the file is saved as UTF-16 (little-endian, told by a NUL byte beside "
       "every letter), two bytes for each character; a run reads one byte as one character. " +
           kSaveAs,
       2},
      {"carriage returns alone", without(config, "\n"),
       "error: line 1: the lines of the file end with a carriage return alone (CR, as old Mac "
       "editors write them), which a run drops: it reads the whole file as one line. " +
           kSaveAs,
       2},
  };
  for (const Case& c : cases) {
    expect_first(c);
  }
}

// UTF-16 without a mark is told from at least four pairs of bytes, by a NUL
// in at least 90 % of one half and at most 10 % of the other: heads at and
// beside each edge.
TEST(CheckEncoding, TellsUtf16WithoutAMarkAtItsEdges) {
  // `pairs` pairs "a\0" (little-endian ASCII), of which `unpaired` lose the
  // NUL ("ab") and `doubled` have two ("\0\0").
  auto little = [](std::size_t pairs, std::size_t unpaired, std::size_t doubled) {
    // The unpaired pairs come first, then the doubled ones, then the plain ones. little(10, 1, 0)
    // is "ab" and nine times "a\0": 9 of 10 second bytes are NUL, which is 90 %, and no first byte
    // is.
    std::string head;
    for (std::size_t k = 0; k < pairs; ++k) {
      // The lengths are given because a string made from a literal alone stops at its first NUL,
      // and each pair has to be two bytes long.
      head += k < unpaired             ? std::string("ab")
              : k < unpaired + doubled ? std::string(2, '\0')
                                       : std::string("a\0", 2);
    }
    return head;
  };
  auto big = [](std::string head) {
    // Comparing at + 1 leaves an odd last byte where it is and keeps the unsigned size from
    // wrapping below zero on an empty head.
    for (std::size_t at = 0; at + 1 < head.size(); at += 2) {
      std::swap(head[at], head[at + 1]);
    }
    return head;
  };
  // Hides the Case of the namespace inside this test, since these rows need no configuration and
  // no exit code.
  struct Case {
    const char* name;
    std::string head;
    Utf16 utf16;
  };
  // With ten pairs, one pair is 10 % of a half, so one changed pair stands on the limit and two
  // stand beyond it. little(10, 0, 1) has NULs in all second bytes and in 1 of 10 first bytes,
  // which still passes.
  const Case cases[] = {
      {"three pairs", little(3, 0, 0), Utf16::kNone},
      {"three pairs and a byte", little(3, 0, 0) + "a", Utf16::kNone},
      {"four pairs", little(4, 0, 0), Utf16::kLittleEndian},
      {"four pairs, big-endian", big(little(4, 0, 0)), Utf16::kBigEndian},
      {"a NUL in 90 % of the pairs", little(10, 1, 0), Utf16::kLittleEndian},
      {"a NUL in 90 %, big-endian", big(little(10, 1, 0)), Utf16::kBigEndian},
      {"a NUL in 80 % of the pairs", little(10, 2, 0), Utf16::kNone},
      {"a NUL in 80 %, big-endian", big(little(10, 2, 0)), Utf16::kNone},
      {"NULs in the other half of 10 % of the pairs", little(10, 0, 1), Utf16::kLittleEndian},
      {"NULs in the other half of 10 %, big-endian", big(little(10, 0, 1)), Utf16::kBigEndian},
      {"NULs in the other half of 20 % of the pairs", little(10, 0, 2), Utf16::kNone},
      {"NULs in the other half of 20 %, big-endian", big(little(10, 0, 2)), Utf16::kNone},
  };
  for (const Case& c : cases) {
    Encoding encoding = encoding_of(c.head);
    EXPECT_EQ(encoding.utf16, c.utf16) << c.name;
    // No head starts with a mark, so this must be false for the rows that are not UTF-16 as well.
    EXPECT_FALSE(encoding.by_byte_order_mark) << c.name;
  }
}

TEST(CheckEncoding, ShowsNoValuesOfAMisreadFile) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", utf16(config_file(), false, true));
  files.add_file("MAIL.LOG", kLog);
  std::string report = check_configuration(files, {}, false, "/bbs").report;
  EXPECT_NE(report.find("The values are not shown one by one"), std::string::npos) << report;
  // Looks for the start of a row for value 0, at the beginning of a line. Finding none shows that
  // the list is really left out, not only announced as left out.
  EXPECT_EQ(report.find("\n    0 "), std::string::npos) << report;
  EXPECT_NE(report.find("In effect: a run takes"), std::string::npos) << report;
}

TEST(CheckEncoding, SaysHowARunTakesAPath) {
  std::string backslashes = "BBS\\TEXT\\MAILSTAT.ANS";
  // A vector, as one more row may follow below. The path with the NUL needs its length: 7
  // characters, the NUL and 4 more make 12. In the last row "1Dec6" is two characters shorter than
  // "21Dec26", and the frame is out by twice that, 4 columns.
  std::vector<Case> cases = {
      {"NUL byte in a path", config_file({{kAnsiPathValue, std::string("OUT.ANS\0.NEW", 12)}}),
       "error: value 3, line 9: the ANSI bulletin \"OUT.ANS<00>.NEW\" would fail to open: the "
       "path holds a NUL byte. Fix: check the path and its folder.",
       2},
      {"bottom text before the RIP bulletin's end", config_file({{kBottomTextValue, "Bye!"}}),
       "warning: value 43, line 89: with a bottom text the RIP bulletin ends with "
       "\"!|1K|*|#|#|#\", which clears the caller's screen: RIP callers see the bulletin vanish "
       "as soon as it is drawn, unless the bottom text makes the board pause. Fix: write NONE, "
       "or make the bottom text a command that pauses the board.",
       1},
      {"a log without a begin line", config_file(),
       "warning: value 2, line 7: the log holds no begin line (\"  Begin Alexi/Mail \"), so the "
       "bulletins show no period. Fix: check that the path names the log Alexi/Mail writes.",
       1, "  03:15:11  Total inbound messages processed: 142\r\n", 2},
      {"a begin line with a short date", config_file(),
       "warning: value 2, line 7: the period row of the ASCII and ANSI bulletins is 4 columns "
       "shorter than the box (its dates and times are of other lengths), so the frame's right "
       "edge on that row stands 4 columns to the left. Fix: give the log Alexi/Mail writes, "
       "whose begin lines carry dates like 21Dec26 and times like 03:15:02.",
       1,
       "+ 03:15:02  Begin Alexi/Mail 2.10, 1Dec6\r\n"
       "  03:15:11  Total inbound messages processed: 142\r\n"
       "+ 03:15:17  Exiting with errorlevel 0\r\n"},
  };
  // Where a backslash does separate folders, the same path is an ordinary one and this warning
  // would be wrong, so the row is added only elsewhere.
  if (!backslash_separates_folders()) {
    cases.push_back(
        {"backslashes where they separate no folders", config_file({{kAnsiPathValue, backslashes}}),
         "warning: value 3, line 9: the path holds \"\\\", which this system takes as part of a "
         "file name, not as a separator of folders: a run would take "
         "\"BBS\\TEXT\\MAILSTAT.ANS\" "
         "as the name of one file. Fix: write the path with \"/\" between its folders.",
         1});
  }
  for (const Case& c : cases) {
    expect_first(c);
  }
}

TEST(CheckEncoding, NamesTheFolderOfEveryRelativePath) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", config_file({{kAsciiPathValue, "NONE"}}));
  files.add_file("MAIL.LOG", kLog);
  std::string report = check_configuration(files, {}, false, "/bbs").report;
  std::vector<std::string> lines = report_lines(report);
  // Compares whole lines, so a path listed with anything before or after the expected text does
  // not count as found.
  auto has = [&](const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
  };
  EXPECT_NE(report.find("Relative paths, taken from the folder a run starts in:\n  /bbs\n"),
            std::string::npos)
      << report;
  for (const char* path : {"QUORVELD.CFG", "MAIL.LOG", "OUT.ANS", "OUT.RIP"}) {
    EXPECT_TRUE(has("  " + std::string(path) + " is " + path_in_folder("/bbs", path)))
        << path << "\n"
        << report;
  }
  // NONE stands for no bulletin, not for a file, so it must not be listed with a folder as if it
  // were a relative path.
  EXPECT_EQ(report.find(" NONE is "), std::string::npos) << report;
}

}  // namespace
}  // namespace quorveld
