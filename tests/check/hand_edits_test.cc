// The check on the bundled example after the mistakes a sysop makes by hand:
// for each, the whole first finding, the line under it that says what a run
// would do, and the exit code. And the limits of each kind of value, at and
// beside each edge.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "check/check.h"
#include "check/example_lines.h"
#include "check/report_lines.h"
#include "input/config_positions.h"
#include "system/console_text.h"
#include "system/path_rules.h"
#include "testing/memory_file_system.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

using Edit = std::function<void(std::vector<std::string>&)>;

// Line `line` (counted from 1) of the example becomes `text`.
Edit set(int line, std::string text) {
  // Both arguments are captured by value because the Edit outlives this call: it is stored in a
  // Case and runs only when check_example() has read the example. A reference to either would
  // dangle by then. The other edits below that take arguments hold copies for the same reason.
  return [line, text](std::vector<std::string>& lines) {
    lines[static_cast<std::size_t>(line - 1)] = text;
  };
}
Edit erase(int line) {
  // No cast is needed here, unlike in set(): an iterator takes a signed distance. The line has to
  // exist, since erasing at end() is undefined.
  return [line](std::vector<std::string>& lines) { lines.erase(lines.begin() + (line - 1)); };
}
Edit insert(int line, std::string text) {
  return [line, text](std::vector<std::string>& lines) {
    lines.insert(lines.begin() + (line - 1), text);
  };
}
Edit swap(int first, int second) {
  return [first, second](std::vector<std::string>& lines) {
    // std::swap is named in full, since the plain name here is this function, which takes two line
    // numbers and returns an Edit.
    std::swap(lines[static_cast<std::size_t>(first - 1)],
              lines[static_cast<std::size_t>(second - 1)]);
  };
}
// Lines `first` to `last` written again after line `after`.
Edit copy(int first, int last, int after) {
  return [first, last, after](std::vector<std::string>& lines) {
    std::vector<std::string> block(lines.begin() + (first - 1), lines.begin() + last);
    lines.insert(lines.begin() + after, block.begin(), block.end());
  };
}
// Lines `first` to `last` become the one line `text`.
Edit replace_lines(int first, int last, std::string text) {
  return [first, last, text](std::vector<std::string>& lines) {
    lines.erase(lines.begin() + (first - 1), lines.begin() + last);
    lines.insert(lines.begin() + (first - 1), text);
  };
}
// Lines `first` to `last` taken out and put back just before line `before`
// (counted before they were taken out).
Edit move_lines(int first, int last, int before) {
  return [first, last, before](std::vector<std::string>& lines) {
    // Copied before the erase, which destroys the lines it takes out.
    std::vector<std::string> block(lines.begin() + (first - 1), lines.begin() + last);
    lines.erase(lines.begin() + (first - 1), lines.begin() + last);
    int at = before > last ? before - 1 - (last - first + 1) : before - 1;
    lines.insert(lines.begin() + at, block.begin(), block.end());
  };
}
// Lines `first` to `last` each with `start` before them, as a mail program
// quotes a mail's lines.
Edit prefix(int first, int last, std::string start) {
  return [first, last, start](std::vector<std::string>& lines) {
    for (int line = first; line <= last; ++line) {
      lines[static_cast<std::size_t>(line - 1)].insert(0, start);
    }
  };
}
// The file as WordPad saves it by default: rich text, "\par" after each line.
Edit rich_text() {
  return [](std::vector<std::string>& lines) {
    // Comments get the ending too, but they still start with ";" and stay comments. What changes
    // are the values: the log's path now ends with the characters "\par" and names no file that is
    // there.
    for (std::string& line : lines) {
      line += "\\par";
    }
    lines.front().insert(0, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Courier New;}}\\f0\\fs20 ");
    lines.push_back("}");
  };
}
// Every value on the last comment line's next line, blanks between them.
Edit every_value_on_one_line() {
  return [](std::vector<std::string>& lines) {
    // Values and comments are gathered apart, each in the order of the file, and the file is then
    // built anew from the first comments and one line of values.
    std::string values;
    std::vector<std::string> comments;
    for (const std::string& line : lines) {
      if (line.starts_with(";")) {
        comments.push_back(line);
      } else {
        // The blank goes before each value but the first, so the line starts with the title
        // itself. The 44 values end up as one text, which a run reads as value 0, leaving it
        // without a log or any bulletin's path.
        values += (values.empty() ? "" : " ") + line;
      }
    }
    comments.resize(4);
    lines = comments;
    lines.push_back(values);
  };
}
// Every line longer than `width` broken at its last blank within it, as an
// editor that wraps long lines when it saves does.
Edit hard_wrap(std::size_t width) {
  return [width](std::vector<std::string>& lines) {
    // A second vector is needed because a broken line adds lines, and growing the vector being
    // walked would invalidate the loop's iterators. The loop takes each line by value for a
    // related reason: it cuts its copy shorter piece by piece.
    std::vector<std::string> wrapped;
    for (std::string line : lines) {
      // A line of exactly `width` characters stays whole. The test is made again for what is left,
      // so a very long line may give three pieces or more.
      while (line.size() > width) {
        // The search goes backwards from index `width`, so the blank may stand just past the last
        // column: at width 72 a blank at index 72 gives a piece of 72 characters. The blank itself
        // belongs to neither piece, as the rest starts at blank + 1.
        std::size_t blank = line.rfind(' ', width);
        wrapped.push_back(line.substr(0, blank));
        line = line.substr(blank + 1);
      }
      wrapped.push_back(line);
    }
    lines = wrapped;
  };
}
// Each colour pair's code line before its attribute line.
Edit colour_pairs_code_first() {
  return [](std::vector<std::string>& lines) {
    // Looked up once, before the first swap. That is enough, since a swap trades two texts and
    // moves no line, and the numbers it trades do not start with ";".
    std::vector<std::size_t> values = value_line_indexes(lines);
    for (int pair = 0; pair < kColourPairs; ++pair) {
      std::size_t attribute = values[static_cast<std::size_t>(kFirstColourValue + 2 * pair)];
      std::swap(lines[attribute],
                lines[values[static_cast<std::size_t>(kFirstColourValue + 2 * pair + 1)]]);
    }
  };
}
// Each colour pair's attribute and code on one line, "0,44".
Edit colour_pairs_on_one_line() {
  return [](std::vector<std::string>& lines) {
    std::vector<std::size_t> values = value_line_indexes(lines);
    // From the last pair to the first, because an erase moves up the lines behind it and `values`
    // is not looked up again. Going backwards, the lines still to be read are in front of the
    // erased one. Going forwards, the indexes of pair 1 would be one too high as soon as pair 0
    // was done.
    for (int pair = kColourPairs - 1; pair >= 0; --pair) {
      std::size_t attribute = values[static_cast<std::size_t>(kFirstColourValue + 2 * pair)];
      std::size_t code = values[static_cast<std::size_t>(kFirstColourValue + 2 * pair + 1)];
      lines[attribute] += "," + lines[code];
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(code));
    }
  };
}
Edit indent_every_value() {
  return [](std::vector<std::string>& lines) {
    for (std::string& line : lines) {
      // Comments are left alone, since blanks before a ";" would turn them into values, which is
      // the mistake indent_every_line() makes. Here the values keep their places and only their
      // texts change: "  MAIL.LOG" names no file that is there, and "  NONE" is no longer NONE.
      line = line.starts_with(";") ? line : "  " + line;
    }
  };
}
// Every line with blanks before it, comments too, as a copy from a manual's
// page indents them.
Edit indent_every_line() {
  return [](std::vector<std::string>& lines) {
    for (std::string& line : lines) {
      // With the blanks before them the 50 comments are comments no more, so a run reads 94 values
      // in place of 44. The finding must name this one cause rather than the blanks before each
      // value.
      line.insert(0, "    ");
    }
  };
}
Edit tab_after_every_value() {
  return [](std::vector<std::string>& lines) {
    for (std::string& line : lines) {
      // An edit listed after this one can put a line right again: the case with set(10,
      // "MAIL.LOG") behind it has 43 tabs in place of 44. Its log opens, so the finding falls from
      // an error to a warning, and the effect tells of the bulletins' paths instead of the failed
      // log.
      line += line.starts_with(";") ? "" : "\t";
    }
  };
}

// What check_example() hands back from one check: the findings taken apart, so that a test can
// compare a single line, beside the text as a whole, which is printed when a comparison fails.
struct Report {
  // Element 0 is the summary, such as "Findings: 1 warning, 0 errors; a run would complete", and
  // element 1 the first finding. Element 2 is the "In effect" line under it where there is one,
  // and otherwise the next finding, if any. A test has to see that there are two elements before
  // it reads [1].
  std::vector<std::string> findings;  // from the summary line on, each whole
  // 0 where nothing was found, 1 where there are warnings alone, 2 where there is an error.
  int exit_code = 0;
  std::string text;
};

// Checks a damaged copy of the example. The example is read from disk, but the check sees a
// MemoryFileSystem, so nothing is written to a folder. With no arguments given, the check looks
// for QUORVELD.CFG; `config_name` is merely the name the copy is stored under, so "quorveld.cfg"
// gives a check that does not find its file.
Report check_example(const std::vector<Edit>& edits, const std::string& config_name,
                     const std::vector<std::string>& other_files = {},
                     const std::vector<std::string>& arguments = {}) {
  // Read anew at each call, so that no case sees the edits of another.
  std::vector<std::string> lines = example_lines();
  for (const Edit& edit : edits) {
    edit(lines);
  }
  MemoryFileSystem files;
  files.add_file(config_name, file_of(lines));
  files.add_file("MAIL.LOG", example("MAIL.LOG"));
  // Each of these files holds its own name as text, since being there is what counts. With
  // "MAILSTAT.ANS" present, for one, the case that deletes the second title finds a file to read
  // where the ANSI bulletin's path has slipped into the log's place, so its exit code is 1 and not
  // 2.
  for (const std::string& name : other_files) {
    files.add_file(name, name);
  }
  // The sysop's environment, as a shell would expand a path.
  auto environment = [](const std::string& name) -> std::optional<std::string> {
    // HOME and BBS are the names that have a value, whatever is set on the machine that runs the
    // tests, so the paths a fix spells out do not vary: "~/bbs/MAILSTAT.ANS" becomes
    // /home/sysop/bbs/MAILSTAT.ANS. The lambda's return type is written out because its two
    // returns, a string literal and an optional, would otherwise disagree.
    if (name == "HOME") {
      return "/home/sysop";
    }
    // The string is made an optional by hand, since ?: needs one type for both branches and
    // neither std::string nor nullopt converts to the other. An unknown name, such as SCREENS,
    // gives nullopt, and the fix then has to leave the folder for the sysop to fill in.
    return name == "BBS"
               ? std::optional<std::string>(backslash_separates_folders() ? "C:\\BBS" : "/srv/bbs")
               : std::nullopt;
  };
  // The run is taken to start in /bbs, no dates narrow the period, and today is unknown. Without a
  // today the check cannot call the log old: the last run of the example is of 24Dec26, and a real
  // clock would add a warning to the cases from some day on and change their exit codes and
  // counts.
  CheckOutcome outcome =
      check_configuration(files, arguments, false, "/bbs", {}, std::nullopt, environment);
  Report report;
  report.exit_code = outcome.exit_code;
  report.text = outcome.report;
  report.findings = findings_lines(outcome.report);
  return report;
}

// One row of the table of mistakes. The members without a default come first, so a row may stop
// after its exit code. The rest are filled in order, so a row that sets most_findings has to write
// out the two before it as well: "QUORVELD.CFG", {}, 1.
struct Case {
  const char* name;
  // May be empty: the row about the configuration's name in other letters' case leaves the example
  // as it is, its mistake being config_name alone.
  std::vector<Edit> edits;
  std::string first;   // the first finding, whole
  // Given without the words "In effect: " that the report puts before it, which expect_first()
  // cuts off. An empty string is a demand too: no such line may stand right under the first
  // finding.
  std::string effect;  // the "In effect" line under it, or "" for none
  // The code of the whole report, so it can be 2 while `first` is a warning. OFF written for all
  // three bulletins begins with a warning about the first of them, yet a run would fail because
  // they then share one file.
  int exit_code;
  std::string config_name = "QUORVELD.CFG";
  std::vector<std::string> other_files = {};  // beside it, each holding its own name
  // Keeps one mistake from bringing a tail of findings that are merely its consequences. Rows set
  // 1 where the first finding has to be the sole one; the row with OFF on three lines sets 3.
  std::size_t most_findings = 4;              // for the whole report
};

// Holds one row against its report: the first finding, its effect, the exit code and the number of
// findings. It returns void because ASSERT_GE leaves the function when it fails. Since the row has
// a function of its own, that ends this row alone and the caller's loop goes on with the next.
void expect_first(const Case& c) {
  Report report = check_example(c.edits, c.config_name, c.other_files);
  // The summary and one finding at least, or the reads of element 1 below would go past the end.
  ASSERT_GE(report.findings.size(), 2u) << c.name << "\n" << report.text;
  EXPECT_EQ(report.findings[1], c.first) << c.name << "\n" << report.text;
  // The effect is taken from the line right under the first finding. If that line is the next
  // finding, or there is none, the effect is "". An effect further down belongs to a later finding
  // and is not looked at. The start "  In effect: " is 13 characters long, its two leading blanks
  // and the last one included, so substr(13) begins with the sentence.
  std::string effect = report.findings.size() > 2 && report.findings[2].starts_with("  In effect: ")
                           ? report.findings[2].substr(13)
                           : "";
  EXPECT_EQ(effect, c.effect) << c.name << "\n" << report.text;
  EXPECT_EQ(report.exit_code, c.exit_code) << c.name;
  std::size_t findings = 0;
  for (const std::string& line : report.findings) {
    // The || binds before the ?:, so this adds 1 for a line that starts with either word. The
    // summary line and the indented effect lines start with neither and are not counted.
    findings += line.starts_with("warning: ") || line.starts_with("error: ") ? 1 : 0;
  }
  // An upper bound and not an exact count: a row fixes its first finding word for word and leaves
  // the later ones free within the bound.
  EXPECT_LE(findings, c.most_findings) << c.name << "\n" << report.text;
}

// The fix of many colour values written as words.
const std::string kColourWordsFix =
    "write each as its number: an attribute 0 (normal) or 1 (bright); a foreground code 30 to 37 "
    "and a background code 40 to 47, for black, red, green, yellow, blue, magenta, cyan and white "
    "in that order.";

// Begins with a verb, so that it fits both after "a run would " and after ", and ". It is needed
// where the line of one of the two texts is lost: value 43 then stays empty, empty is not NONE,
// and so the RIP bulletin ends as it does with a bottom text.
const std::string kRipClears =
    "end the RIP bulletin with \"!|1K|*|#|#|#\", which clears the caller's screen as soon as it "
    "is drawn";

TEST(HandEdits, EachMistakeIsTheFirstFindingAtItsLine) {
  // A vector and not an array, since more rows are added further down on systems where "\" does
  // not separate folders.
  std::vector<Case> cases = {
      {"a comment after a bulletin's path",
       {set(12, "MAILSTAT.ANS ; ansi screen")},
       "warning: value 3, line 12: the path ends with a comment (\"; ansi screen\"), which a run "
       "takes as part of the name: it would write the ANSI bulletin to a file named "
       "\"MAILSTAT.ANS ; ansi screen\". Fix: remove the comment, or put it on a line of its own "
       "that starts with \";\".",
       "",
       1},
      {"a comment after the log's path",
       {set(10, "MAIL.LOG\t; the log")},
       "error: value 2, line 10: the log \"MAIL.LOG<09>; the log\" does not open: No such file or "
       "directory; the path ends with a comment (\"; the log\"), which a run takes as part of "
       "the name. Fix: remove the comment, or put it on a line of its own that starts with "
       "\";\".",
       "",
       2},
      {"the log's path in quotes",
       {set(10, "\"MAIL.LOG\"")},
       "error: value 2, line 10: the log \"\"MAIL.LOG\"\" does not open: No such file or "
       "directory; the path is in quotes, which a run takes as part of the name. Fix: remove the "
       "quotes.",
       "",
       2},
      {"a bulletin's path in quotes",
       {set(14, "'MAILSTAT.ASC'")},
       "warning: value 4, line 14: the path is in quotes, which a run takes as part of the name: "
       "it would write the ASCII bulletin to a file named \"'MAILSTAT.ASC'\". Fix: remove the "
       "quotes.",
       "",
       1},
      // The quotes are told once, in the error they explain.
      {"a bulletin's path in quotes, its folder missing",
       {set(14, "'SCREENS/MAILSTAT.ASC'")},
       "error: value 4, line 14: the ASCII bulletin \"'SCREENS/MAILSTAT.ASC'\" would fail to "
       "open: its folder does not exist; the path is in quotes, which a run takes as part of the "
       "name. Fix: remove the quotes.",
       "",
       2,
       "QUORVELD.CFG",
       {},
       1},
      {"two colour lines swapped",
       {swap(28, 30)},
       "warning: value 10, line 28: lines 28 and 30 look swapped: 37 stands where value 10, an "
       "attribute, belongs, and 1 where value 11, a foreground colour code, belongs. Fix: put 1 "
       "back on line 28 and 37 on line 30.",
       // The RIP bulletin has no outer frame: its bytes are those of the
       // file as meant.
       "values 10 and 11 trade places; a run would paint the ANSI bulletin in other colours "
       "than meant.",
       1},
      {"a title swapped with the log's path",
       {swap(8, 10)},
       "error: value 1, line 8: lines 8 and 10 look swapped: \"MAIL.LOG\" stands where value 1, "
       "a title, belongs, and \"Echomail and netmail moved by Alexi/Mail\" where value 2, a "
       "path, belongs. Fix: put \"Echomail and netmail moved by Alexi/Mail\" back on line 8 and "
       "\"MAIL.LOG\" on line 10.",
       "values 1 and 2 trade places; a run would fail: the log \"Echomail and netmail moved by "
       "Alexi/Mail\" does not open.",
       2},
      // The title's text names a file, which the log then is.
      {"a title swapped with the log's path, the title's text that of a file",
       {swap(8, 10)},
       "warning: value 1, line 8: lines 8 and 10 look swapped: \"MAIL.LOG\" stands where value "
       "1, a title, belongs, and \"Echomail and netmail moved by Alexi/Mail\" where value 2, a "
       "path, belongs. Fix: put \"Echomail and netmail moved by Alexi/Mail\" back on line 8 and "
       "\"MAIL.LOG\" on line 10.",
       "values 1 and 2 trade places; a run would read the log from \"Echomail and netmail moved "
       "by Alexi/Mail\" and show \"MAIL.LOG\" as title line 2.",
       1,
       "QUORVELD.CFG",
       {"Echomail and netmail moved by Alexi/Mail"}},
      {"the top text's line deleted",
       {erase(92)},
       "warning: value 42, line 93: the top text's line seems to be missing just before this "
       "line: the file ends after 43 values, so a run takes \"NONE\" here as the top text, and "
       "value 43, the bottom text, stays empty. Fix: put back value 42, the line above the "
       "screen in every bulletin (or NONE), just before line 93.",
       "value 43 stays empty; a run would " + kRipClears + ".",
       1},
      {"the bottom text's line deleted",
       {erase(94)},
       "warning: value 43, line 93: the bottom text's line seems to be missing at the end of the "
       "file: the file ends after 43 values, so value 43, the bottom text, stays empty. Fix: add "
       "value 43, the line below the screen in every bulletin (or NONE), as the last line of "
       "the file.",
       "value 43 stays empty; a run would " + kRipClears + ".",
       1},
      {"the top text's line deleted, both texts set",
       {set(92, "Welcome!"), set(94, "Press a key"), erase(92)},
       "warning: value 42, line 93: the top text's line seems to be missing just before this "
       "line: the file ends after 43 values, so a run takes \"Press a key\" here as the top text, "
       "and value 43, the bottom text, stays empty. Fix: put back value 42, the line above the "
       "screen in every bulletin (or NONE), just before line 93.",
       "value 43 stays empty; a run would show \"Press a key\" above every bulletin, and " +
           kRipClears + ".",
       1},
      {"the bottom text's line deleted, both texts set",
       {set(92, "Welcome!"), set(94, "Press a key"), erase(94)},
       "warning: value 43, line 93: the bottom text's line seems to be missing at the end of the "
       "file: the file ends after 43 values, so value 43, the bottom text, stays empty. Fix: add "
       "value 43, the line below the screen in every bulletin (or NONE), as the last line of "
       "the file.",
       "value 43 stays empty; a run would " + kRipClears + ".",
       1},
      {"a text line deleted from a file without comments",
       {[](std::vector<std::string>& lines) {
         // Without its comments the file has 44 lines, and line n holds value n - 1. The check
         // then has no comment to tell it which value a line was meant to be.
         std::erase_if(lines, [](const std::string& line) { return line.starts_with(";"); });
         lines.pop_back();
       }},
       "warning: value 42, line 43: one of the two text lines seems to be missing: the "
       "file ends after 43 values, so a run takes \"NONE\" on line 43 as the top text, and value "
       "43, the bottom text, stays empty. Fix: put back the missing one: the top text just "
       "before line 43, or the bottom text as the last line of the file.",
       "value 43 stays empty; a run would " + kRipClears + ".",
       1},
      {"a tab after every value",
       {tab_after_every_value()},
       "error: lines 6 to 94: 44 value lines end with a tab, which a run keeps as part of each "
       "title, path and text: \"NONE<09>\" is a path or a text, not NONE. Fix: remove the tab at "
       "the end of each of these lines.",
       "a run would fail: the log \"MAIL.LOG<09>\" does not open.",
       2},
      {"a tab after every value but the log's",
       {tab_after_every_value(), set(10, "MAIL.LOG")},
       "warning: lines 6 to 94: 43 value lines end with a tab, which a run keeps as part of each "
       "title, path and text: \"NONE<09>\" is a path or a text, not NONE. Fix: remove the tab at "
       "the end of each of these lines.",
       "a run would write the ANSI bulletin to \"MAILSTAT.ANS<09>\", write the ASCII bulletin to "
       "\"MAILSTAT.ASC<09>\" and write the RIP bulletin to \"MAILSTAT.RIP<09>\".",
       1},
      {"a tab after NONE",
       {set(92, "NONE\t")},
       "warning: value 42, line 92: \"NONE<09>\" has a tab after it, so it is a text, not NONE: "
       "every bulletin shows it as a line of text. Fix: remove it.",
       "",
       1},
      {"a tab after the log's path",
       {set(10, "MAIL.LOG\t")},
       "error: value 2, line 10: the log \"MAIL.LOG<09>\" does not open: No such file or "
       "directory; the path has a tab after it, which is part of the name. Fix: remove it.",
       "",
       2},
      {"a tab after a number",
       {set(22, "44\t")},
       "warning: value 7, line 22: the number has a tab after it. Fix: remove it.",
       "",
       1},
      {"a colour code of -1",
       {set(22, "-1")},
       "warning: value 7, line 22: the colour value -1 is below 0, no colour code; the RIP "
       "bulletin writes it as FFFF, more than its two hex digits hold. Fix: use 40 to 47 here.",
       "",
       1},
      {"an attribute of -1",
       {set(20, "-1")},
       "warning: value 6, line 20: the attribute -1 is neither 0 (normal) nor 1 (bright); the "
       "RIP bulletin then leaves the colour code after it, 44, untranslated, outside its 16 "
       "colours. Fix: write 0 or 1.",
       "",
       1},
      {"an attribute that puts the RIP colours out of step",
       {set(20, "5"), set(22, "1")},
       "warning: value 6, line 20: the attribute 5 is neither 0 (normal) nor 1 (bright); the RIP "
       "bulletin then takes the colour values after it out of step. Fix: write 0 or 1.",
       "",
       1},
      {"an empty line too many",
       {insert(17, "")},
       "warning: line 17: an empty line too many: a run takes it as value 6, an attribute. Fix: "
       "remove line 17.",
       "values 6 to 44 are each one place off; a run would show \"34\" above every bulletin and "
       "paint the bulletins in other colours than meant.",
       1},
      // The path's comment is left, so the line after it has two comments
      // where each value has one: the path is missing just before it.
      {"a bulletin's path deleted",
       {erase(12)},
       "warning: line 13: a value line seems to be missing just before this line: it holds "
       "\"MAILSTAT.ASC\", a path, where value 3, a path, belongs. Fix: put back value 3, the "
       "path of the ANSI bulletin (or NONE), just before line 13.",
       "values 3 to 42 are each one place off and value 43 stays empty; a run would write the "
       "ANSI bulletin to \"MAILSTAT.ASC\", write the ASCII bulletin to \"MAILSTAT.RIP\" and "
       "write the RIP bulletin to \"0\".",
       1},
      // Four things a run would do otherwise, of which the first three are
      // named.
      {"a bulletin's path deleted and a line put after the texts",
       {set(92, "Welcome!"), set(94, "Press a key"), erase(16), insert(94, "Bye")},
       "warning: line 19: a value line seems to be missing just before this line: it holds 0, an "
       "attribute, where value 5, a path, belongs. Fix: put back value 5, the path of the RIP "
       "bulletin (or NONE), just before line 19.",
       "values 5 to 43 are each one place off; a run would show \"Press a key\" above every "
       "bulletin, show \"Bye\" below every bulletin and write the RIP bulletin to \"0\".",
       1},
      {"a title's line deleted, the log's name that of a file",
       {erase(8)},
       "warning: line 9: a value line seems to be missing just before this line: it holds "
       "\"MAIL.LOG\", a path, where value 1, a title, belongs. Fix: put back value 1, title line "
       "2 of the box, just before line 9.",
       // A run takes the first file for the log, which it reads, and names
       // no more than three of the things it would do otherwise.
       "values 1 to 42 are each one place off and value 43 stays empty; a run would write the "
       "ANSI bulletin to \"MAILSTAT.ASC\", write the ASCII bulletin to \"MAILSTAT.RIP\" and "
       "write the RIP bulletin to \"0\".",
       1,
       "QUORVELD.CFG",
       {"MAILSTAT.ANS"}},
      {"tabs after two values, each its own finding",
       {set(20, "0\t"), set(22, "44\t")},
       "warning: value 6, line 20: the number has a tab after it. Fix: remove it.",
       "",
       1},
      {"a value line deleted and a stray one put in two lines later",
       {erase(86), insert(90, "X")},
       // The stray line no longer makes the file a line too long, since the
       // values after the 44th may be given: the deletion is named first.
       "warning: line 87: a value line seems to be missing just before this line: it holds 1, "
       "an attribute, where value 39, a foreground colour code, belongs. Fix: put back value 39, "
       "the foreground colour code of the text of the netmail exported total (30 to 37), just "
       "before line 87.",
       "values 39 to 43 are each one place off; a run would paint the bulletins in other colours "
       "than meant.",
       1},
      {"NONE as a title",
       {set(6, "NONE")},
       "warning: value 0, line 6: \"NONE\" switches no title off: the bulletins show it as title "
       "line 1 of the box. Fix: for an empty title line, leave line 6 empty.",
       "",
       1},
      {"a DOS device as a bulletin's path",
       {set(12, "NUL")},
       "warning: value 3, line 12: \"NUL\" is a DOS device's name, not NONE: a run does not "
       "switch the ANSI bulletin off but writes it to \"NUL\". Fix: write NONE to switch it off.",
       "",
       1},
      {"OFF as a bulletin's path",
       {set(16, "off")},
       "warning: value 5, line 16: \"off\" is not NONE: a run does not switch the RIP bulletin off "
       "but writes it to \"off\". Fix: write NONE to switch it off.",
       "",
       1},
      {"OFF as a text",
       {set(92, "OFF")},
       "warning: value 42, line 92: \"OFF\" is not NONE: every bulletin shows it as a line of "
       "text. Fix: write NONE to switch it off.",
       "",
       1},
      {"a bulletin's path written as a setting",
       {set(12, "ANSI=MAILSTAT.ANS")},
       "warning: value 3, line 12: the line is written as a setting, \"ANSI=MAILSTAT.ANS\", but a "
       "value's place alone says what it is: a run takes the whole line as the path: it would "
       "write the ANSI bulletin to a file named \"ANSI=MAILSTAT.ANS\". Fix: write only the value: "
       "MAILSTAT.ANS.",
       "",
       1},
      {"the log's path written as a setting",
       {set(10, "Log = MAIL.LOG")},
       "error: value 2, line 10: the log \"Log = MAIL.LOG\" does not open: No such file or "
       "directory; the line is written as a setting, \"Log = MAIL.LOG\", but a value's place "
       "alone says what it is: a run takes the whole line as the path. Fix: write only the value: "
       "MAIL.LOG.",
       "",
       2},
      {"a title written as a setting",
       {set(8, "TITLE2=Echomail and netmail")},
       "warning: value 1, line 8: the line is written as a setting, \"TITLE2=Echomail and "
       "netmail\", but a value's place alone says what it is: the bulletins show the whole line "
       "as title line 2 of the box. Fix: write only the value: Echomail and netmail.",
       "",
       1},
      {"a colour written as a setting",
       {set(22, "Band = 44")},
       "warning: value 7, line 22: the line is written as a setting, \"Band = 44\", but a value's "
       "place alone says what it is: a run finds no number at its start and reads 0. Fix: write "
       "only the value: 44.",
       "",
       1},
      {"~ in a bulletin's path",
       {set(12, "~/bbs/MAILSTAT.ANS")},
       "error: value 3, line 12: the ANSI bulletin \"~/bbs/MAILSTAT.ANS\" would fail to open: its "
       "folder does not exist; the path holds \"~\", which a shell or a batch file would expand; "
       "a run takes it as it stands. Fix: write the whole path: /home/sysop/bbs/MAILSTAT.ANS.",
       "",
       2},
      {"an escape sequence in a title",
       {set(6, "\x1B[1;31mThe Rusty Modem BBS")},
       "warning: value 0, line 6: the title holds the terminal command \"<1B>[1;31m\" at column 1, "
       "which every bulletin sends to callers as it stands: the centring counts its 7 "
       "characters, which show none, so the box's right edge on that row moves 7 columns to the "
       "left. Fix: remove it (values 22 and 23 give title line 1 of the box its colours).",
       "",
       1},
      {"the top text left empty",
       {set(92, "")},
       "warning: value 42, line 92: the top text is empty, so every bulletin starts with an empty "
       "line. Fix: write NONE for no line above the screen.",
       "",
       1},
      {"the bottom text left empty",
       {set(94, "")},
       "warning: value 43, line 94: the bottom text is empty, so every bulletin ends with an "
       "empty line, and the RIP bulletin after it with \"!|1K|*|#|#|#\", which clears the "
       "caller's screen. Fix: write NONE for no line below the screen.",
       "",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"a colour pair written on the attribute's line",
       {set(28, "1;37")},
       "warning: value 10, line 28: the number has text after it, \";37\", which a run drops: it "
       "reads 1. Fix: write only the number, 1.",
       "",
       1},
      {"the letter O for a zero",
       {set(22, "4O")},
       "warning: value 7, line 22: \"4O\" holds the letter O, not the digit 0: a run reads 4. "
       "Fix: write 40.",
       "",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"a block of lines copied twice",
       {copy(27, 34, 34)},
       "error: lines 35 to 42: these lines repeat lines 27 to 34: a run takes their 4 values a "
       "second time, as values 14 to 17. Fix: remove lines 35 to 42.",
       "values 14 to 47 are each 4 places off; a run would fail: the template \"1\" does "
       "not open.",
       2},
      // Without the comment before it, the block is the lines it repeats.
      {"a block of lines copied twice from a value line on",
       {copy(28, 34, 34)},
       "error: lines 35 to 41: these lines repeat lines 28 to 34: a run takes their 4 values a "
       "second time, as values 14 to 17. Fix: remove lines 35 to 41.",
       "values 14 to 47 are each 4 places off; a run would fail: the template \"1\" does "
       "not open.",
       2},
      // The values repeat alike from line 36 and from line 38 on; the comments
      // tell that lines 37 to 44 are the copy.
      {"a block of lines copied twice from a value line to a comment",
       {copy(28, 35, 35)},
       "error: lines 37 to 44: these lines repeat lines 29 to 36: a run takes their 4 values a "
       "second time, as values 15 to 18. Fix: remove lines 37 to 44.",
       "values 15 to 47 are each 4 places off; a run would fail: the template \"1\" does "
       "not open.",
       2},
      {"every colour pair written code first",
       {colour_pairs_code_first()},
       "warning: lines 20 to 90: the 18 colour pairs here are each written code first (44, then "
       "0, on lines 20 and 22): a run takes each code as an attribute and each attribute as a "
       "code. Fix: swap the two lines of each pair, so that the attribute (0 or 1) comes first: "
       "lines 20 and 22, 24 and 26, and so on to lines 88 and 90.",
       "values 6 to 41 trade places two by two; a run would paint the ANSI and RIP bulletins in "
       "other colours than meant.",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"a bulletin's path commented out",
       {set(16, ";MAILSTAT.RIP")},
       "warning: line 16: the line is a comment, \";MAILSTAT.RIP\", which a run skips, so value 5, "
       "the path of the RIP bulletin (or NONE), is missing there. Fix: to switch the RIP bulletin "
       "off, write NONE on line 16 in place of the comment; to keep it on, remove the \";\".",
       "values 5 to 42 are each one place off and value 43 stays empty; a run would write the RIP "
       "bulletin to \"0\" and paint the bulletins in other colours than meant.",
       1},
      {"the log's path commented out",
       {set(10, "; MAIL.LOG")},
       "error: line 10: the line is a comment, \"; MAIL.LOG\", which a run skips, so value 2, the "
       "path of the Alexi/Mail log (or NONE), is missing there. Fix: remove the \";\" at the "
       "start of line 10.",
       "values 2 to 42 are each one place off and value 43 stays empty; a run would fail: the "
       "log \"MAILSTAT.ANS\" does not open.",
       2},
      {"a colour pair on one line, the next line deleted",
       {set(28, "1,37"), erase(30)},
       "warning: line 28: the line holds two values, \"1,37\": a run reads value 10 from it and "
       "drops the rest, so value 11 is missing after it. Fix: leave 1 on line 28 and put 37 on a "
       "line of its own after it.",
       "values 11 to 42 are each one place off and value 43 stays empty; a run would paint the "
       "bulletins in other colours than meant.",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"every value indented",
       {indent_every_value()},
       "error: lines 6 to 94: 44 value lines start with blanks, which a run keeps as part of "
       "each title, path and text: \"  NONE\" is a path or a text, not NONE. Fix: remove the "
       "blanks at the start of each of these lines.",
       "a run would fail: the log \"  MAIL.LOG\" does not open.",
       2,
       "QUORVELD.CFG",
       {},
       1},
      {"a comment after a title",
       {set(6, "The Rusty Modem BBS ; main title")},
       "warning: value 0, line 6: the title ends with a comment (\"; main title\"), which the "
       "bulletins show as part of it. Fix: remove the comment, or put it on a line of its own "
       "that starts with \";\".",
       "",
       1},
      {"a text in quotes",
       {set(92, "\"Welcome!\"")},
       "warning: value 42, line 92: the text is in quotes, which every bulletin shows. Fix: "
       "remove the quotes.",
       "",
       1},
      {"the ANSI and ASCII bulletins' paths swapped",
       {swap(12, 14)},
       "warning: value 3, line 12: the ANSI and ASCII bulletins' paths look swapped: a run would "
       "write the ANSI bulletin to \"MAILSTAT.ASC\" and the ASCII bulletin to \"MAILSTAT.ANS\". "
       "Fix: put \"MAILSTAT.ANS\" on line 12 and \"MAILSTAT.ASC\" on line 14.",
       "",
       1},
      {"a bulletin's path with another's ending",
       {set(14, "screen.ans")},
       "warning: value 4, line 14: a run would write the ASCII bulletin to \"screen.ans\", a name "
       "with the ANSI bulletin's ending, .ANS. Fix: write screen.asc, unless the board shows the "
       "ASCII bulletin under that name.",
       "",
       1},
      {"a bulletin's name in other letters' case",
       {set(12, "mailstat.ans")},
       "warning: value 3, line 12: the ANSI bulletin \"mailstat.ans\" would be made anew beside "
       "\"MAILSTAT.ANS\", which the board may show instead. Fix: MAILSTAT.ANS is here; names "
       "differ by case on this system: write that name, or rename the file to mailstat.ans.",
       "",
       1,
       "QUORVELD.CFG",
       {"MAILSTAT.ANS"}},
      {"a colour in hexadecimal",
       {set(22, "0x2C")},
       "warning: value 7, line 22: \"0x2C\" is a hexadecimal number, which a run reads as 0. Fix: "
       "write 44, the same number in decimal.",
       "",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"YES for a bulletin's path",
       {set(16, "Yes")},
       "warning: value 5, line 16: \"Yes\" is no path: a bulletin is on where its path is given, "
       "so a run writes the RIP bulletin to a file named \"Yes\". Fix: write the path of the RIP "
       "bulletin, such as MAILSTAT.RIP, or NONE to switch it off.",
       "",
       1},
      {"NONE with a blank inside",
       {set(16, "NO NE")},
       "warning: value 5, line 16: \"NO NE\" is not NONE: a run does not switch the RIP bulletin "
       "off but writes it to \"NO NE\". Fix: write NONE to switch it off.",
       "",
       1},
      // The same word for two bulletins makes them one file, which fails.
      {"OFF for every bulletin",
       {set(12, "OFF"), set(14, "OFF"), set(16, "OFF")},
       "warning: value 3, line 12: \"OFF\" is not NONE: a run does not switch the ANSI bulletin "
       "off but writes it to \"OFF\". Fix: write NONE to switch it off.",
       "",
       2,
       "QUORVELD.CFG",
       {},
       3},
      {"every colour pair on one line",
       {colour_pairs_on_one_line()},
       "warning: lines 20 to 71: 18 value lines each hold two numbers, a colour pair on one line "
       "(\"0,44\" on line 20): a run reads one value from a line, the first number, and drops "
       "the second. Fix: put the second number of each of these lines on a line of its own after "
       "it.",
       "a run reads 26 values in all, and no colour or text from line 20 on as meant.",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"a title commented out",
       {set(8, ";Echomail and netmail moved by Alexi/Mail")},
       "error: line 8: the line is a comment, \";Echomail and netmail moved by Alexi/Mail\", "
       "which a run skips, so value 1, title line 2 of the box, is missing there. Fix: for an "
       "empty title line, leave line 8 empty in place of the comment; to keep the title, remove "
       "the \";\".",
       "values 1 to 42 are each one place off and value 43 stays empty; a run would fail: the log "
       "\"MAILSTAT.ANS\" does not open.",
       2},
      {"the top text commented out",
       {set(92, ";Welcome to the board")},
       "warning: value 42, line 92: the line is a comment, \";Welcome to the board\", which a run "
       "skips, so value 42, the line above the screen in every bulletin (or NONE), is missing "
       "there. Fix: to leave the text out, write NONE on line 92 in place of the comment; to "
       "keep it, remove the \";\".",
       "value 43 stays empty; a run would " + kRipClears + ".",
       1},
      {"a colour code with a blank inside",
       {set(30, "3 7")},
       "warning: value 11, line 30: \"3 7\" has a blank inside the number: a run reads 3 and "
       "drops the rest. Fix: write 37.",
       "",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"a colour written as its name",
       {set(22, "Blue")},
       "warning: value 7, line 22: \"Blue\" is not a number, so a run reads 0. Fix: write 44, the "
       "number of Blue here.",
       "",
       1},
      {"every colour code written as its name",
       {[](std::vector<std::string>& lines) {
         // The keys have to cover the 18 codes of the example, or the finding would count fewer
         // words. The attributes 0 and 1 are not among them and stay numbers, so the count is 18
         // and not 36. Blue stands for both 34 and 44: in words, a foreground and a background
         // code look alike.
         const std::map<std::string, std::string> names = {
             {"31", "red"},  {"32", "green"}, {"33", "yellow"}, {"34", "blue"}, {"35", "magenta"},
             {"36", "cyan"}, {"37", "white"}, {"40", "black"},  {"44", "blue"}};
         for (std::string& line : lines) {
           if (auto name = names.find(line); name != names.end()) {
             line = name->second;
           }
         }
       }},
       "warning: lines 22 to 90: 18 colour values are written as words (\"blue\" on line 22), "
       "which a run reads as 0. Fix: " +
           kColourWordsFix,
       "",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"a bulletin's path without an ending",
       {set(12, "MAILSTAT")},
       "warning: value 3, line 12: a run would write the ANSI bulletin to \"MAILSTAT\", a name "
       "with no ending. Fix: write MAILSTAT.ANS, unless the board shows the ANSI bulletin under "
       "that name.",
       "",
       1},
      {"a bulletin's path that is an ending alone",
       {set(16, ".RIP")},
       "warning: value 5, line 16: a run would write the RIP bulletin to \".RIP\", an ending with "
       "no name before it. Fix: write MAILSTAT.RIP, unless the board shows the RIP bulletin under "
       "that name.",
       "",
       1},
      {"a bulletin's name with a blank",
       {set(12, "MAIL STAT.ANS")},
       "warning: value 3, line 12: a run would write the ANSI bulletin to \"MAIL STAT.ANS\", a "
       "name with a blank in it, which no DOS file name holds. Fix: write MAILSTAT.ANS, unless "
       "the board shows the ANSI bulletin under that name.",
       "",
       1},
      // The ANSI bulletin would be written over the log.
      {"the log's and a bulletin's paths swapped",
       {swap(10, 12)},
       "warning: value 2, line 10: the log's and the ANSI bulletin's paths look swapped: a run "
       "would read the log from \"MAILSTAT.ANS\" and write the ANSI bulletin over \"MAIL.LOG\". "
       "Fix: put \"MAIL.LOG\" on line 10 and \"MAILSTAT.ANS\" on line 12.",
       "",
       1,
       "QUORVELD.CFG",
       {"MAILSTAT.ANS"},
       1},
      {"a bulletin switched off with #",
       {set(14, "#MAILSTAT.ASC")},
       "warning: value 4, line 14: the line starts with \"#\", which starts a comment in other "
       "files but not here: a run does not switch the ASCII bulletin off but writes it to "
       "\"#MAILSTAT.ASC\". Fix: to switch the ASCII bulletin off, write NONE; a comment here "
       "starts with \";\".",
       "",
       1},
      {"a variable in a title",
       {set(6, "Mail Report for %DATE%")},
       "warning: value 0, line 6: the title holds \"%DATE%\", which a batch file or a shell "
       "would fill in; the bulletins show it as it stands. Fix: write the words themselves in its "
       "place.",
       "",
       1},
      {"an INI section heading at the top",
       {insert(1, "[QUORVELD]")},
       "error: line 1: the line is the heading of a section of an INI file, which this file has "
       "none of: a run takes it as value 0, a title. Fix: remove line 1.",
       "values 0 to 44 are each one place off; a run would fail: the log \"Echomail and netmail "
       "moved by Alexi/Mail\" does not open.",
       2},
      {"an empty line after every value",
       {[](std::vector<std::string>& lines) {
         // Built in a second vector, since an insert into the one being walked would invalidate
         // the loop's iterators.
         std::vector<std::string> spaced;
         for (const std::string& line : lines) {
           spaced.push_back(line);
           if (!line.starts_with(";")) {
             spaced.push_back("");
           }
         }
         lines = spaced;
       }},
       "error: lines 7 to 138: 44 empty lines stand among the values (lines 7, 10, 13 and on): a "
       "run takes each as a value. Fix: remove the empty lines: every line that does not begin "
       "with \";\" is a value, an empty one too.",
       "a run reads the values from line 7 on out of their places; it would fail on the paths it "
       "reads from the file.",
       2,
       "QUORVELD.CFG",
       {},
       1},
      {"the log's path with a slash after it",
       {set(10, "MAIL.LOG/")},
       "error: value 2, line 10: the log \"MAIL.LOG/\" does not open: No such file or directory; "
       "the path ends with \"/\", as a folder's does, not a file's. Fix: remove the \"/\" at the "
       "end.",
       "",
       2},
      {"a comment after the log's path as other files write one",
       {set(10, "MAIL.LOG # the log")},
       "error: value 2, line 10: the log \"MAIL.LOG # the log\" does not open: No such file or "
       "directory; the path ends with a comment (\"# the log\"), which a run takes as part of "
       "the name. Fix: remove the comment, or put it on a line of its own that starts with "
       "\";\".",
       "",
       2},
      {"other boards' colour codes in a title",
       {set(8, "|12Echomail|07 and @X1Fnetmail")},
       "warning: value 1, line 8: the title holds \"|12\", \"|07\" and \"@X1F\", colour codes of "
       "other board programs, which the bulletins show as they stand. Fix: remove them (values "
       "24 and 25 give title line 2 of the box its colours).",
       "",
       1},
      {"every attribute written as bold or normal",
       {[](std::vector<std::string>& lines) {
         // The comments are skipped by looking up the value lines once; the edit changes texts and
         // not the number of lines, so the indexes hold throughout the loop.
         std::vector<std::size_t> values = value_line_indexes(lines);
         for (int pair = 0; pair < kColourPairs; ++pair) {
           std::string& attribute =
               lines[values[static_cast<std::size_t>(kFirstColourValue + 2 * pair)]];
           attribute = attribute == "1" ? "bold" : "normal";
         }
       }},
       "warning: lines 20 to 88: 18 colour values are written as words (\"normal\" on line 20), "
       "which a run reads as 0. Fix: " +
           kColourWordsFix,
       "",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"background codes in the frame's foreground places",
       {set(30, "47"), set(34, "47"), set(38, "46")},
       "warning: lines 30 to 38: 3 colour codes are of the wrong kind for their places (47 on "
       "line 30, a background code where a foreground belongs). Fix: write the code of the other "
       "kind for the same colour on each of these lines: less 10 where a foreground (30 to 37) "
       "belongs, 10 more where a background (40 to 47) does.",
       "",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"a bulletin's name in UTF-8",
       {set(14, "MAILST\xC3\x84T.ASC")},
       "warning: value 4, line 14: a run would write the ASCII bulletin to "
       "\"MAILST<C3><84>T.ASC\", a name with UTF-8 text in it (<C3><84>), which no DOS file name "
       "holds. Fix: write MAILSTAT.ASC, unless the board shows the ASCII bulletin under that "
       "name.",
       "",
       1},
      {"a bulletin's ending made longer",
       {set(12, "MAILSTAT.ANSI")},
       "warning: value 3, line 12: a run would write the ANSI bulletin to \"MAILSTAT.ANSI\", a "
       "name whose ending is longer than the three letters of DOS names. Fix: write "
       "MAILSTAT.ANS, unless the board shows the ANSI bulletin under that name.",
       "",
       1},
      // Copied with its comments to another place than after itself.
      {"a colour pair copied after the last colours",
       {copy(19, 22, 90)},
       "warning: lines 91 to 94: these lines repeat lines 19 to 22: a run takes their 2 values a "
       "second time, as values 42 to 43. Fix: remove lines 91 to 94.",
       "values 42 to 45 are each two places off; a run would show \"0\" above every bulletin and "
       "show \"44\" below every bulletin.",
       1},
      // The file in other letters' case is the log, which no bulletin may be.
      {"a bulletin named as the log in other letters' case",
       {set(14, "mail.log")},
       "warning: value 4, line 14: a run would write the ASCII bulletin to \"mail.log\", a name "
       "with a log's ending, .LOG. Fix: write mail.asc, unless the board shows the ASCII bulletin "
       "under that name.",
       "",
       1},
      {"two logs on the log's line",
       {set(10, "MAIL.LOG, OLD.LOG")},
       "error: value 2, line 10: the log \"MAIL.LOG, OLD.LOG\" does not open: No such file or "
       "directory; the line holds two paths, \"MAIL.LOG\" and \"OLD.LOG\", where a run takes one. "
       "Fix: write one path: MAIL.LOG.",
       "",
       2},
      {"a web address for the log",
       {set(10, "http://bbs.example/MAIL.LOG")},
       "error: value 2, line 10: the log \"http://bbs.example/MAIL.LOG\" does not open: No such "
       "file or directory; the path is a web address, which a run does not fetch. Fix: give the "
       "path of the file on this machine.",
       "",
       2},
      {"a terminal command in a title as an editor shows it",
       {set(6, "^[[1;31mThe Rusty Modem BBS")},
       "warning: value 0, line 6: the title holds \"^[[1;31m\", a terminal command written as an "
       "editor shows them, with \"^[\" for the escape byte: the bulletins show the characters. "
       "Fix: remove it (values 22 and 23 give title line 1 of the box its colours).",
       "",
       1},
      {"a bulletin's path of blanks alone",
       {set(16, "   ")},
       "warning: value 5, line 16: the path is spaces alone: it would write the RIP bulletin to a "
       "file named \"   \". Fix: give a path, or NONE to switch it off.",
       "",
       1},
      {"a blank before a comment's ;",
       {set(17, " ; Colours follow")},
       "warning: line 17: the line has blanks before its \";\", which makes it no comment: a run "
       "takes it as value 6, an attribute. Fix: remove the blanks before the \";\" on line 17.",
       "values 6 to 44 are each one place off; a run would show \"34\" above every bulletin and "
       "paint the bulletins in other colours than meant.",
       1},
      {"a title with a quote that nothing closes",
       {set(6, "\"The Rusty Modem BBS")},
       "warning: value 0, line 6: the title starts with a quote that no other quote pairs, which "
       "the bulletins show. Fix: remove the quote.",
       "",
       1},
      {"a backslash at the end of a title",
       {set(6, "The Rusty Modem BBS \\")},
       "warning: value 0, line 6: the title ends with \"\\\", which carries nothing over to the "
       "next line here; the bulletins show it. Fix: remove the \"\\\" at the end.",
       "",
       1},
      {"a tab inside a bulletin's name",
       {set(12, "MAIL\tSTAT.ANS")},
       "warning: value 3, line 12: a run would write the ANSI bulletin to \"MAIL<09>STAT.ANS\", a "
       "name with a tab in it, which no DOS file name holds. Fix: write MAILSTAT.ANS, unless the "
       "board shows the ANSI bulletin under that name.",
       "",
       1},
      {"two bulletins' paths on one line",
       {set(12, "MAILSTAT.ANS MAILSTAT.ASC")},
       "warning: value 3, line 12: the line holds two paths, \"MAILSTAT.ANS\" and "
       "\"MAILSTAT.ASC\", "
       "where a run takes one: it would write the ANSI bulletin to a file named \"MAILSTAT.ANS "
       "MAILSTAT.ASC\". Fix: write one path: MAILSTAT.ANS.",
       "",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"NONE with a full stop",
       {set(92, "NONE.")},
       "warning: value 42, line 92: \"NONE.\" is not NONE: every bulletin shows it as a line of "
       "text. Fix: write NONE to switch it off.",
       "",
       1},
      {"a bulletin named as its backup",
       {set(12, "MAILSTAT.ANS.OLD")},
       "warning: value 3, line 12: a run would write the ANSI bulletin to \"MAILSTAT.ANS.OLD\", a "
       "name with a backup's ending, .OLD. Fix: write MAILSTAT.ANS, unless the board shows the "
       "ANSI bulletin under that name.",
       "",
       1},
      {"HTML tags in a title",
       {set(6, "<b>The Rusty Modem BBS</b>")},
       "warning: value 0, line 6: the title holds the HTML tag \"<b>\", which the bulletins show "
       "as it stands. Fix: remove the tags; the colour values give the title its colours.",
       "",
       1},
      {"a \\n in the top text",
       {set(92, "Welcome!\\nPress a key")},
       "warning: value 42, line 92: the text holds \"\\n\", which starts no new line here: every "
       "bulletin shows the two characters. Fix: remove the \"\\n\": the text is one line.",
       "",
       1},
      {"a word after every colour value",
       {[](std::vector<std::string>& lines) {
         // Counts the value lines met so far, the present one included, so value n is met at the
         // count n + 1.
         int values = 0;
         for (std::string& line : lines) {
           values += line.starts_with(";") ? 0 : 1;
           bool colour =
               !line.starts_with(";") && values > kFirstColourValue && values <= kTopTextValue;
           line += colour ? " colour" : "";
         }
       }},
       "warning: lines 20 to 90: 36 colour values have text after the number (\" colour\" on line "
       "20), which a run drops. Fix: write only the number on each of these lines.",
       "",
       1,
       "QUORVELD.CFG",
       {},
       1},
      // The copy is longer than the values a run reads after the first.
      {"the whole colour block written twice",
       {copy(17, 90, 90)},
       "error: lines 91 to 164: these lines repeat lines 17 to 90: a run takes their 36 values a "
       "second time, as values 42 to 77. Fix: remove lines 91 to 164.",
       "values 42 to 78 are each 36 places off; a run would fail: the template \"0\" does not "
       "open.",
       2},
      {"two dots in a bulletin's name",
       {set(12, "MAILSTAT..ANS")},
       "warning: value 3, line 12: a run would write the ANSI bulletin to \"MAILSTAT..ANS\", a "
       "name with two dots in a row, which no DOS file name holds. Fix: write MAILSTAT.ANS, unless "
       "the board shows the ANSI bulletin under that name.",
       "",
       1},
      {"an ending's dot left out",
       {set(12, "MAILSTATANS")},
       "warning: value 3, line 12: a run would write the ANSI bulletin to \"MAILSTATANS\", a name "
       "with no ending. Fix: write MAILSTAT.ANS, unless the board shows the ANSI bulletin under "
       "that name.",
       "",
       1},
      {"a dot inside a colour code",
       {set(30, "3.7")},
       "warning: value 11, line 30: \"3.7\" has \".\" inside the number: a run reads 3 and drops "
       "the rest. Fix: write 37.",
       "",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"the log's path in backticks",
       {set(10, "`MAIL.LOG`")},
       "error: value 2, line 10: the log \"`MAIL.LOG`\" does not open: No such file or directory; "
       "the path is in quotes, which a run takes as part of the name. Fix: remove the quotes.",
       "",
       2},
      {"every comment written with #",
       {[](std::vector<std::string>& lines) {
         for (std::string& line : lines) {
           line = line.starts_with(";") ? "#" + line.substr(1) : line;
         }
       }},
       "error: lines 1 to 93: 50 lines start with \"#\" (line 1 the first), as comments of other "
       "files do: here only \";\" starts a comment, so a run takes each as a value. Fix: start "
       "each of these lines with \";\".",
       "a run reads the values from line 1 on out of their places; it would fail on the paths it "
       "reads from the file.",
       2,
       "QUORVELD.CFG",
       {},
       1},
      {"the configuration's name in other letters' case",
       {},
       "error: the configuration file does not open: No such file or directory. Fix: "
       "quorveld.cfg is here; names differ by case on this system: give that name, or rename the "
       "file to QUORVELD.CFG.",
       "",
       2,
       "quorveld.cfg"},
      {"the log's name in other letters' case",
       {set(10, "mail.log")},
       "error: value 2, line 10: the log \"mail.log\" does not open: No such file or directory. "
       "Fix: MAIL.LOG is here; names differ by case on this system: write that name, or rename "
       "the file to mail.log.",
       "",
       2},
      {"a title continued on the next line",
       {set(6, "The Rusty Modem BBS - Nightly"), insert(7, "Mail Report")},
       "error: line 7: the line seems to go on with title line 1 of the box on line 6, but a run "
       "reads every line as a value of its own: it takes \"Mail Report\" as value 1, a title. "
       "Fix: join lines 6 and 7 into one line, \"The Rusty Modem BBS - Nightly Mail Report\".",
       "values 1 to 44 are each one place off; a run would fail: the log \"Echomail and netmail "
       "moved by Alexi/Mail\" does not open.",
       2},
      {"a title continued on the next line in a file without comments",
       {[](std::vector<std::string>& lines) {
          std::erase_if(lines, [](const std::string& line) { return line.starts_with(";"); });
        },
        set(1, "The Rusty Modem BBS - Nightly"), insert(2, "Mail Report")},
       "error: line 2: the line seems to go on with title line 1 of the box on line 1, but a run "
       "reads every line as a value of its own: it takes \"Mail Report\" as value 1, a title. "
       "Fix: join lines 1 and 2 into one line, \"The Rusty Modem BBS - Nightly Mail Report\".",
       "values 1 to 44 are each one place off; a run would fail: the log \"Echomail and netmail "
       "moved by Alexi/Mail\" does not open.",
       2},
      {"an attribute and a code written as a terminal command's numbers",
       {set(38, "0;36")},
       "warning: value 15, line 38: the number has text after it, \";36\", which a run drops: "
       "it reads 0. Fix: write only the number that fits here, 36.",
       "",
       1,
       "QUORVELD.CFG",
       {},
       1},
      {"the whole colour block replaced by one word",
       {replace_lines(17, 90, "DEFAULT")},
       "warning: line 17: the line holds \"DEFAULT\" where values 6 to 41 belong, 36 lines of "
       "one value each: a run takes it as value 6, an attribute, and the lines after it as the "
       "values after that. Fix: in place of line 17, write values 6 to 41, one to a line (man 5 "
       "quorveld.cfg lists them).",
       "values 6 to 8 are each 35 places off and values 9 to 43 stay empty; a run would paint the "
       "bulletins in other colours than meant.",
       1},
      {"the texts moved above the colours",
       {move_lines(91, 94, 17)},
       "warning: lines 17 to 20: these lines seem to belong at the end of the file: their 2 "
       "values fit values 42 and 43, and every value fits its place once they stand there, but "
       "a run takes them as values 6 and 7. Fix: move lines 17 to 20 to the end of the file.",
       "values 6 to 43 are each out of place; a run would show \"1\" above every bulletin, show "
       "\"34\" below every bulletin and paint the bulletins in other colours than meant.",
       1},
      {"a comment that lost its ; and a value deleted near it",
       {set(23, " Attribute of the box"), erase(28)},
       "warning: line 23: the line reads like a comment that lost its \";\": a run takes it as "
       "value 8, an attribute. Fix: put \";\" back at the start of line 23.",
       "values 8 to 10 are each one place off; a run would paint the bulletins in other colours "
       "than meant.",
       1},
      {"the log's path pasted over title 2",
       {set(8, "MAIL.LOG")},
       "warning: value 1, line 8: the title is \"MAIL.LOG\", a file's name (the log's path), not "
       "words: the bulletins show it as title line 2 of the box. Fix: write the words of title "
       "line 2 of the box on line 8, or leave line 8 empty for none.",
       "",
       1},
      {"every value on one line",
       {every_value_on_one_line()},
       "error: line 5: the line holds many values side by side (43 numbers, paths or NONE), but "
       "a run reads one value from each line: it takes the whole line as value 0, a title. Fix: "
       "put each value on a line of its own, in the order man 5 quorveld.cfg lists them.",
       "a run reads 1 value in all, and none from line 5 on as meant; it would fail on the paths "
       "it reads from the file.",
       2},
      {"a batch file's parameter in the log's path",
       {set(10, "%~dp0MAIL.LOG")},
       "error: value 2, line 10: the log \"%~dp0MAIL.LOG\" does not open: No such file or "
       "directory; the path holds \"%~dp0\", which a shell or a batch file would expand; a run "
       "takes it as it stands. Fix: write the whole path, with the folder it stands for in place "
       "of \"%~dp0\".",
       "",
       2},
      {"code page 1252's quotes in a title",
       {set(6, "The \x93Rusty Modem\x94 BBS - Nightly Mail Report")},
       "warning: value 0, line 6: the title \"The <93>Rusty Modem<94> BBS - Nightly Mail "
       "Report\" reads \"" +
           console_text(U"The \u00F4Rusty Modem\u00F6 BBS - Nightly Mail Report") +
           "\" in code page 437, as the bulletins and DOS read it, but \"" +
           console_text(U"The \u201CRusty Modem\u201D BBS - Nightly Mail Report") +
           "\" in code page 1252, in which Windows editors such as Notepad save. Fix: write "
           "plain ASCII in their place: \" for the double quotes.",
       "",
       1},
      {"the log's ending written twice",
       {set(10, "MAIL.LOG.LOG")},
       "error: value 2, line 10: the log \"MAIL.LOG.LOG\" does not open: No such file or "
       "directory; a file named \"MAIL.LOG\" is there, one slip of the hand from that name. "
       "Fix: write MAIL.LOG, if that is the log.",
       "",
       2},
      {"the comment's words written as the value",
       {set(8, "Title line 2 of the bulletin (at most 57 characters)")},
       "warning: value 1, line 8: the line holds the words of the comment on line 7, not title "
       "line 2 of the box: a run takes them as value 1. Fix: write the words of title line 2 of "
       "the box on line 8, or leave it empty for none.",
       "",
       1},
      {"a placeholder in a title",
       {set(6, "Nightly Mail Report for {date}")},
       "warning: value 0, line 6: the title holds \"{date}\", a placeholder of other programs, "
       "which the bulletins show as it stands: nothing here fills it in. Fix: write the words "
       "themselves in its place (the period row gives the dates).",
       "",
       1},
      {"an HTML entity in a title",
       {set(8, "Echomail &amp; netmail moved by Alexi/Mail")},
       "warning: value 1, line 8: the title holds the HTML entity \"&amp;\", which the "
       "bulletins show as it stands. Fix: write \"&\" in its place.",
       "",
       1},
      {"terminal commands in a text as a shell writes them",
       {set(92, "\\e[1;33mWelcome!\\e[0m")},
       "warning: value 42, line 92: the text holds \"\\e[1;33m\" and \"\\e[0m\", terminal "
       "commands written as a shell writes them, with \"\\e\" for the escape byte: the "
       "bulletins show the characters. Fix: remove them: the bulletins send a terminal command "
       "only where the text holds the escape byte itself.",
       "",
       1},
      {"a terminal command in a title as C writes it",
       {set(6, "\\033[1;31mThe Rusty Modem BBS")},
       "warning: value 0, line 6: the title holds \"\\033[1;31m\", a terminal command written "
       "as a shell writes them, with \"\\033\" for the escape byte: the bulletins show the "
       "characters. Fix: remove it (values 22 and 23 give title line 1 of the box its colours).",
       "",
       1},
      {"a batch file's comment at the top",
       {insert(1, "REM QUORVELD settings")},
       "error: line 1: the line starts with \"REM\", as comments of other files do, but here "
       "only \";\" starts a comment: a run takes it as value 0, a title. Fix: put \";\" at the "
       "start of line 1.",
       "values 0 to 44 are each one place off; a run would fail: the log \"Echomail and netmail "
       "moved by Alexi/Mail\" does not open.",
       2},
      {"the log's path in angle brackets",
       {set(10, "<MAIL.LOG>")},
       "error: value 2, line 10: the log \"<MAIL.LOG>\" does not open: No such file or "
       "directory; the path is in brackets, as a manual shows where a path goes; a run takes "
       "them as part of the name. Fix: write only the path: MAIL.LOG.",
       "",
       2},
      {"the log's path after a label and a colon",
       {set(10, "log: MAIL.LOG")},
       "error: value 2, line 10: the log \"log: MAIL.LOG\" does not open: No such file or "
       "directory; the line is written as a setting, \"log: MAIL.LOG\", but a value's place "
       "alone says what it is: a run takes the whole line as the path. Fix: write only the "
       "value: MAIL.LOG.",
       "",
       2},
      {"a bulletin's path after a label and a blank",
       {set(12, "AnsiFile MAILSTAT.ANS")},
       "warning: value 3, line 12: the line is written as a setting, \"AnsiFile MAILSTAT.ANS\", "
       "but a value's place alone says what it is: a run takes the whole line as the path: it "
       "would write the ANSI bulletin to a file named \"AnsiFile MAILSTAT.ANS\". Fix: write "
       "only the value: MAILSTAT.ANS.",
       "",
       1},
      {"a command line's switch after the log's path",
       {set(10, "MAIL.LOG /V")},
       "error: value 2, line 10: the log \"MAIL.LOG /V\" does not open: No such file or "
       "directory; the path has a command line's switch after it, \"/V\", which a run takes as "
       "part of the name. Fix: write only the path: MAIL.LOG.",
       "",
       2},
      {"a pattern for the log's path",
       {set(10, "MAIL.*")},
       "error: value 2, line 10: the log \"MAIL.*\" does not open: No such file or directory; "
       "the path holds \"*\", a pattern that a shell would match to names; a run takes it as it "
       "stands. Fix: write the whole name of the one file.",
       "",
       2},
      {"three bulletins' paths on one line",
       {set(12, "MAILSTAT.ANS MAILSTAT.ASC MAILSTAT.RIP")},
       "warning: value 3, line 12: the line holds 3 paths, \"MAILSTAT.ANS\", \"MAILSTAT.ASC\" "
       "and \"MAILSTAT.RIP\", where a run takes one: it would write the ANSI bulletin to a file "
       "named \"MAILSTAT.ANS MAILSTAT.ASC MAILSTAT.RIP\". Fix: write one path: MAILSTAT.ANS.",
       "",
       1},
      {"a label before a title",
       {set(8, "Title 2: Echomail and netmail moved by Alexi/Mail")},
       "warning: value 1, line 8: the title starts with \"Title 2:\", a label, which the "
       "bulletins show as part of it: a value's place alone says what it is. Fix: write only the "
       "words after it: \"Echomail and netmail moved by Alexi/Mail\".",
       "",
       1},
      {"a guessed folder for a log that is right here",
       {set(10, "/var/log/alexi/MAIL.LOG")},
       "error: value 2, line 10: the log \"/var/log/alexi/MAIL.LOG\" does not open: No such "
       "file or directory; a file of its name, \"MAIL.LOG\", is in the folder a run starts in, "
       "/bbs. Fix: write MAIL.LOG, if that is the log.",
       "",
       2},
      {"a comma for the dot of a bulletin's ending",
       {set(14, "MAILSTAT,ASC")},
       "warning: value 4, line 14: the path has \",\" where the dot of its ending belongs: it "
       "would write the ASCII bulletin to a file named \"MAILSTAT,ASC\". Fix: write "
       "MAILSTAT.ASC.",
       "",
       1},
      {"NONE with a comment after it",
       {set(16, "NONE   ; no RIP")},
       "warning: value 5, line 16: the path ends with a comment (\"; no RIP\"), which a run "
       "takes as part of the name: it would write the RIP bulletin to a file named \"NONE   ; no "
       "RIP\". Fix: write NONE alone on the line, with no blank after it; put the comment on a "
       "line of its own that starts with \";\".",
       "",
       1},
      {"a top text wider than the screen",
       {set(92, std::string(81, '='))},
       "warning: value 42, line 92: the text has 81 characters, more than the 80 columns of a "
       "caller's screen: it runs on to a second line. Fix: shorten it to 80 characters.",
       "",
       1},
      {"NONE in brackets",
       {set(92, "<none>")},
       "warning: value 42, line 92: \"<none>\" is not NONE: every bulletin shows it as a line of "
       "text. Fix: write NONE to switch it off.",
       "",
       1},
      {"an RGB colour for a background",
       {set(22, "#0000AA")},
       "warning: value 7, line 22: \"#0000AA\" is an RGB colour, which a run reads as 0. Fix: "
       "write 44, the nearest of the eight ANSI colours (blue background).",
       "",
       1},
      {"a \\t in a title",
       {set(6, "The Rusty Modem BBS\\tNightly Mail Report")},
       "warning: value 0, line 6: the title holds \"\\t\", which is no tab here: the bulletins "
       "show the two characters. Fix: write a space in place of the \"\\t\".",
       "",
       1},
      {"both titles on one line split by a bar",
       {set(6, "The Rusty Modem BBS | Echomail and netmail"), erase(8)},
       "error: line 6: the line holds two values, \"The Rusty Modem BBS | Echomail and "
       "netmail\": a run reads value 0 from the whole line, so value 1 is missing after it. Fix: "
       "leave \"The Rusty Modem BBS\" on line 6 and put \"Echomail and netmail\" on a line of "
       "its own after it.",
       "values 1 to 42 are each one place off and value 43 stays empty; a run would fail: the log "
       "\"MAILSTAT.ANS\" does not open.",
       2},
      {"a colour pair put in for what the bulletins do not have",
       {insert(43, "; Attribute of the shadow"), insert(44, "0"),
        insert(45, "; Colour code of the shadow"), insert(46, "30")},
       "warning: lines 43 to 46: these lines seem to be too many: their comments name no value, "
       "and every other colour value stands where its comment says once they are gone; a run "
       "takes them as values 18 to 19. Fix: remove lines 43 to 46.",
       "values 18 to 45 are each two places off; a run would show \"1\" above every bulletin, "
       "show \"34\" below every bulletin and paint the bulletins in other colours than meant.",
       1},
      {"another board's colour code in a text",
       {set(92, "@X0FWelcome to the Rusty Modem!")},
       "warning: value 42, line 92: the text holds \"@X0F\", a colour code of other board "
       "programs, which the bulletins show as it stands. Fix: remove it.",
       "",
       1},
      {"N/A for a bulletin",
       {set(16, "N/A")},
       "error: value 5, line 16: the RIP bulletin \"N/A\" would fail to open: its folder does "
       "not exist; \"N/A\" is not NONE: a run does not switch the RIP bulletin off but writes "
       "it to \"N/A\". Fix: write NONE to switch it off.",
       "",
       2},
      {"code page 1252's ellipsis after a title",
       {set(6, "The Rusty Modem BBS - Nightly Mail Report\x85")},
       "warning: value 0, line 6: the title \"The Rusty Modem BBS - Nightly Mail Report<85>\" "
       "reads \"" +
           console_text(U"The Rusty Modem BBS - Nightly Mail Report\u00E0") +
           "\" in code page 437, as the bulletins and DOS read it, but \"" +
           console_text(U"The Rusty Modem BBS - Nightly Mail Report\u2026") +
           "\" in code page 1252, in which Windows editors such as Notepad save. Fix: write "
           "plain ASCII in their place: ... for the ellipsis.",
       "",
       1},
      {"printf's placeholder in a title",
       {set(8, "Mail moved for %s by Alexi/Mail")},
       "warning: value 1, line 8: the title holds \"%s\", a placeholder of other programs, "
       "which the bulletins show as it stands: nothing here fills it in. Fix: write the "
       "words themselves in its place (the period row gives the dates).",
       "",
       1},
      {"NONE in brackets as a title",
       {set(6, "(none)")},
       "warning: value 0, line 6: \"(none)\" switches no title off: the bulletins show it "
       "as title line 1 of the box. Fix: for an empty title line, leave line 6 empty.",
       "",
       1},
      {"a title's label left as the title",
       {set(6, "Title 1")},
       "warning: value 0, line 6: the title is \"Title 1\", a label with no words after it, "
       "which the bulletins show as it stands. Fix: write the words of the title on line 6, "
       "or leave it empty for none.",
       "",
       1},
      {"a stray ~ before a bulletin's name",
       {set(14, "~MAILSTAT.ASC")},
       "warning: value 4, line 14: the path starts with \"~\", which only a shell expands, "
       "to a home folder; a run takes it as part of the name: it would write the ASCII "
       "bulletin to a file named \"~MAILSTAT.ASC\". Fix: remove the \"~\": write "
       "MAILSTAT.ASC.",
       "",
       1},
      {"a zero-width space inside the log's name",
       {set(10, "MAIL\xE2\x80\x8B.LOG")},
       "error: value 2, line 10: the log \"MAIL<E2><80><8B>.LOG\" does not open: No such "
       "file or directory; the path holds a character that shows as nothing (a zero-width "
       "space, <E2><80><8B> at column 5), as text copied from a web page or a document may; "
       "a run takes it as part of the name. Fix: write the path again by hand: MAIL.LOG.",
       "",
       2},
      {"a backup's ending after the log's name",
       {set(10, "MAIL.LOG.bak")},
       "error: value 2, line 10: the log \"MAIL.LOG.bak\" does not open: No such file or "
       "directory; a file named \"MAIL.LOG\" is there, one slip of the hand from that name. "
       "Fix: write MAIL.LOG, if that is the log.",
       "",
       2},
      {"a code's line moved to the end",
       {erase(22), insert(94, "44")},
       "warning: line 94: the line seems to belong just before line 21: its value fits "
       "value 7, and every value fits its place once it stands there, but a run takes it as "
       "value 43. Fix: move line 94 just before line 21.",
       "values 7 to 43 are each out of place; a run would show \"44\" below every bulletin "
       "and paint the bulletins in other colours than meant.",
       1},
      {"YES as the top text",
       {set(92, "YES")},
       "warning: value 42, line 92: \"YES\" is not NONE: every bulletin shows it as a line "
       "of text. Fix: a text is on where it is given: write the line of text itself, or "
       "NONE for none.",
       "",
       1},
      {"terminal commands in a text as a manual writes them",
       {set(92, "ESC[1;33mWelcome!ESC[0m")},
       "warning: value 42, line 92: the text holds \"ESC[1;33m\" and \"ESC[0m\", terminal "
       "commands written as a manual writes them, with \"ESC\" for the escape byte: the "
       "bulletins show the characters. Fix: remove them: the bulletins send a terminal "
       "command only where the text holds the escape byte itself.",
       "",
       1},
      {"another board's pause code as the bottom text",
       {set(94, "@PAUSE@")},
       "warning: value 43, line 94: the text holds \"@PAUSE@\", a code of other board "
       "programs, which the bulletins show as it stands. Fix: write NONE in place of the "
       "line: the bulletins have no such codes.",
       "",
       1},
      {"a second log path on the line after the first",
       {insert(11, "/var/log/alexi/MAIL.LOG")},
       "error: line 11: the line gives value 2, the path of the Alexi/Mail log (or NONE), a "
       "second time, just after line 10 with no comment between them: a run takes it as "
       "value 3, a path, and every value after it one place later. Fix: keep the one of "
       "lines 10 and 11 you mean, and remove the other.",
       "values 3 to 44 are each one place off; a run would fail: the ANSI bulletin "
       "\"/var/log/alexi/MAIL.LOG\" would not open.",
       2},
      {"long comments broken by an editor that wraps lines",
       {hard_wrap(72)},
       "error: lines 2 to 42: 5 lines seem to be the rest of the comment before each, broken "
       "off as an editor that wraps long lines leaves them (line 2 the first): a run takes each "
       "as a value. Fix: put \";\" at the start of lines 2, 4, 20, 39 and 42.",
       "a run reads the values from line 2 on out of their places; it would fail on the paths it "
       "reads from the file.",
       2},
      {"a file saved as rich text by WordPad",
       {rich_text()},
       "error: line 1: the file is saved as rich text (RTF, \"{\\rtf\" on its first line), as "
       "WordPad saves by default: its lines hold RTF commands, and a run reads them as they stand. "
       "Fix: save it as plain text, code page 437 or ASCII, with DOS or Unix line ends.",
       "a run takes the RTF commands as part of the values, none of them as meant; it would fail "
       "on the paths it reads from the file.",
       2},
      {"UTF-8 beyond code page 437 in a text",
       {set(92, "Welcome to the Rusty Modem! \xF0\x9F\x93\xAC")},
       "warning: value 42, line 92: the text holds UTF-8 text (<F0><9F><93><AC> at column 29), "
       "which callers see as other characters. Fix: write it in code page 437 or plain ASCII.",
       "",
       1},
      {"comments started with -- at the top",
       {insert(1, "-- edited by the sysop"), insert(2, "-- 2026-12-30: new colours"),
        insert(3, "--")},
       "error: lines 1 to 3: 3 lines start with \"--\" (line 1 the first), as comments of other "
       "files do: here only \";\" starts a comment, so a run takes each as a value. Fix: start "
       "each of these lines with \";\".",
       "a run reads the values from line 1 on out of their places; it would fail on the paths it "
       "reads from the file.",
       2},
      {"a title written twice",
       {insert(9, "Echomail and netmail moved by Alexi/Mail")},
       "error: line 9: the line gives value 1, title line 2 of the box, a second time, just after "
       "line 8 with no comment between them: a run takes it as value 2, a path, and every value "
       "after it one place later. Fix: keep the one of lines 8 and 9 you mean, and remove the "
       "other.",
       "values 2 to 44 are each one place off; a run would fail: the log \"Echomail and netmail "
       "moved by Alexi/Mail\" does not open.",
       2},
      {"the colours pasted from a mail, each line quoted",
       {prefix(17, 90, "> ")},
       "error: lines 17 to 90: 74 lines start with \"> \" (line 17 the first), as a mail program "
       "quotes the lines of a mail they were copied from: a run takes each as a value, its "
       "comments too. Fix: remove the \"> \" at the start of every line from line 17 to line 90.",
       "a run reads the values from line 17 on out of their places; it would fail on the paths it "
       "reads from the file.",
       2},
      {"the folder a run starts in as a bulletin",
       {set(12, "./")},
       "error: value 3, line 12: the ANSI bulletin \"./\" would fail to open: its folder does not "
       "exist; the path ends with \"/\", as a folder's does, not a file's. Fix: write the file's "
       "name after the \"/\".",
       "",
       2},
      {"a colour pair on one line with a blank, its code's lines deleted",
       {set(52, "1 33"), erase(54), erase(53)},
       "warning: line 52: the line holds two values, \"1 33\": a run reads value 22 from it and "
       "drops the rest, so value 23 is missing after it. Fix: leave 1 on line 52 and put 33 on a "
       "line of its own after it.",
       "values 22 to 42 are each one place off and value 43 stays empty; a run would paint the "
       "bulletins in other colours than meant.",
       1},
      {"a title's comment typed over with another title",
       {set(5, "Rusty Modem - Mail Bulletin")},
       "error: line 6: the line gives value 0, title line 1 of the box, a second time, just after "
       "line 5 with no comment between them: a run takes it as value 1, a title, and every value "
       "after it one place later. Fix: keep the one of lines 5 and 6 you mean, and remove the "
       "other.",
       "values 1 to 44 are each one place off; a run would fail: the log \"Echomail and netmail "
       "moved by Alexi/Mail\" does not open.",
       2},
      {"the two texts deleted with their comments",
       {erase(94), erase(93), erase(92), erase(91)},
       "warning: value 42, line 90: the file ends after 42 values; values 42 to 43 stay empty or "
       "0. Fix: add a line for each at the end of the file: NONE for no text, or the line of text "
       "itself (man 5 quorveld.cfg lists all 44 values).",
       "",
       1},
      {"a bulletin's path joined to the NONE its comment ends with",
       {set(11, "; Path of the ANSI screen file to write, or NONEMAILSTAT.ANS"), erase(12)},
       "warning: line 11: the comment ends with \"MAILSTAT.ANS\" joined to its last word, which "
       "a run skips with it, so value 3, the path of the ANSI bulletin (or NONE), is missing "
       "after it. Fix: split line 11: put \"MAILSTAT.ANS\" on a line of its own just after it.",
       "values 3 to 42 are each one place off and value 43 stays empty; a run would write the "
       "ANSI bulletin to \"MAILSTAT.ASC\", write the ASCII bulletin to \"MAILSTAT.RIP\" and "
       "write the RIP bulletin to \"0\".",
       1},
      // The bottom text's NONE after it fits the ANSI bulletin's template's
      // place, which does not hide the rest of the top text.
      {"the top text written on two lines, the bottom text NONE",
       {set(92, "Welcome to The Rusty Modem BBS!"),
        insert(93, "Mail totals since the last reset:")},
       "warning: line 93: the line seems to go on with the line above the screen in every "
       "bulletin on line 92, but a run reads every line as a value of its own: it takes \"Mail "
       "totals since the last reset:\" as value 43, a text. Fix: join lines 92 and 93 into one "
       "line, \"Welcome to The Rusty Modem BBS! Mail totals since the last reset:\".",
       "values 43 to 44 are each one place off; a run would show \"Mail totals since the last "
       "reset:\" below every bulletin.",
       1},
      // The bottom text's NONE goes on to the ANSI bulletin's template, where
      // NONE keeps the built-in screen: the second line is the bottom text,
      // and writing NONE there, as the fix says, gives what was meant.
      {"the top text written twice",
       {set(92, "Welcome to the Rusty Modem"), insert(93, "Welcome to the Rusty Modem")},
       "warning: value 43, line 93: with a bottom text the RIP bulletin ends with "
       "\"!|1K|*|#|#|#\", which clears the caller's screen: RIP callers see the bulletin vanish "
       "as soon as it is drawn, unless the bottom text makes the board pause. Fix: write NONE, or "
       "make the bottom text a command that pauses the board.",
       "",
       1},
      {"the ending .txt written after a bulletin's name",
       {set(14, "MAILSTAT.ASC.txt")},
       "warning: value 4, line 14: the ASCII bulletin \"MAILSTAT.ASC.txt\" would be made anew; a "
       "file named \"MAILSTAT.ASC\" is there, one slip of the hand from that name, which the board "
       "may show instead. Fix: write MAILSTAT.ASC, unless the board shows the ASCII bulletin under "
       "the name given.",
       "",
       1,
       "QUORVELD.CFG",
       {"MAILSTAT.ASC"}},
      {"a title joined with the comment after it",
       {replace_lines(6, 7,
                      "The Rusty Modem BBS - Nightly Mail Report; Title line 2 of the "
                      "bulletin (at most 57 characters)")},
       "warning: value 0, line 6: the title ends with a comment (\"; Title line 2 of the bulletin "
       "(at most 57 characters)\"), which the bulletins show as part of it. Fix: remove the "
       "comment, or put it on a line of its own that starts with \";\".",
       "",
       1},
      {"a shell's command in the top text",
       {set(92, "Mail report for $(date +%d.%m.%Y)")},
       "warning: value 42, line 92: the text holds \"$(date +%d.%m.%Y)\", a command that a shell "
       "would run and put its output in place of; every bulletin shows it as it stands. Fix: write "
       "the words themselves in its place (the period row gives the dates).",
       "",
       1},
      {"a DOS colour number for a foreground",
       {set(54, "14")},
       "warning: value 23, line 54: 14 is yellow in the colour numbers of DOS, no colour code "
       "here. Fix: write 33, and 1 (bright) as the attribute before it.",
       "",
       1},
      {"a DOS colour number for a background",
       {set(22, "9")},
       "warning: value 7, line 22: 9 is light blue in the colour numbers of DOS, no colour code "
       "here. Fix: write 44 (a background has no bright colours here).",
       "",
       1},
      {"a note in brackets after the log's name",
       {set(10, "MAIL.LOG (Alexi)")},
       "error: value 2, line 10: the log \"MAIL.LOG (Alexi)\" does not open: No such file or "
       "directory; the path has a note after it, \"(Alexi)\", which a run takes as part of the "
       "name. Fix: write only the path: MAIL.LOG; a note goes on a line of its own that starts "
       "with \";\".",
       "",
       2},
      {"a note after a dash after a bulletin's name",
       {set(12, "MAILSTAT.ANS -- ansi")},
       "warning: value 3, line 12: the path has a note after it, \"-- ansi\", which a run "
       "takes as part of the name: it would write the ANSI bulletin to a file named "
       "\"MAILSTAT.ANS -- ansi\". Fix: write only the path: MAILSTAT.ANS; a note goes on a "
       "line of its own that starts with \";\".",
       "",
       1},
      {"every line indented, as copied from a manual's page",
       {indent_every_line()},
       "error: lines 1 to 93: 50 comments have blanks before their \";\" (line 1 the first), "
       "as a copy from a manual's page indents them: only a line that starts with \";\" is a "
       "comment, so a run takes each as a value. Fix: remove the blanks at the start of every "
       "line.",
       "a run reads the values from line 1 on out of their places; it would fail on the paths "
       "it reads from the file.",
       2},
      {"two quotes alone for no top text",
       {set(92, "\"\"")},
       "warning: value 42, line 92: the text is in quotes, which every bulletin shows. Fix: "
       "write NONE for no text.",
       "",
       1},
      {"a colour's name with the word background",
       {set(26, "black background")},
       "warning: value 9, line 26: \"black background\" is not a number, so a run reads 0. "
       "Fix: write 40, the number of black background here.",
       "",
       1},
      {"the configuration as the log",
       {set(10, "QUORVELD.CFG")},
       "warning: value 2, line 10: the log's path names this configuration file itself: the log "
       "holds no begin line (\"  Begin Alexi/Mail \"), so the bulletins show no period. Fix: "
       "give the path of the log Alexi/Mail writes (its own configuration names it).",
       "",
       1},
  };
  // These rows need a system where "\" and ":" are characters like others in a file's name. Where
  // "\" separates folders, the same lines could name folders and drives, so they are left out
  // there.
  if (!backslash_separates_folders()) {
    // The file system holds the name MAIL.LOG alone, so the short name does not open. The "~" here
    // stands inside the name, and the finding has to tell it from the "~" of a home folder, which
    // other rows put at the start of a path.
    cases.push_back(
        {"a DOS short name for the log",
         {set(10, "MAIL~1.LOG")},
         "error: value 2, line 10: the log \"MAIL~1.LOG\" does not open: No such file or "
         "directory; \"MAIL~1.LOG\" is a DOS short name, which Windows makes up for a longer one; "
         "this system knows the file by its own name alone. Fix: write the file's own name, as ls "
         "lists it.",
         "",
         2});
    // Two mistakes in one path make one error: the reasons are joined by "and", and the fix takes
    // the quotes first. The doubled quotes in the expected text are the report's own around the
    // ones the sysop wrote.
    cases.push_back(
        {"a Windows path in quotes for the log",
         {set(10, "\"C:\\Program Files\\Alexi\\MAIL.LOG\"")},
         "error: value 2, line 10: the log \"\"C:\\Program Files\\Alexi\\MAIL.LOG\"\" does "
         "not open: No such file or directory; the path is in quotes, which a run takes as "
         "part of the name, and the path is a Windows path, with a drive (C:) that this "
         "system does not have. Fix: remove the quotes; this is a Windows path; give this "
         "system's path of that file.",
         "",
         2});
    // A warning, while "./" for the same bulletin is an error: here "\" is no separator, so the
    // path names no missing folder, and a run would make a file, though one of a wrong name.
    cases.push_back(
        {"a backslash after a bulletin's name",
         {set(12, "MAILSTAT.ANS\\")},
         "warning: value 3, line 12: the path ends with \"\\\", which is part of the name "
         "here: it would write the ANSI bulletin to a file named \"MAILSTAT.ANS\\\". Fix: "
         "remove the \"\\\" at the end.",
         "",
         1});
    // Exit code 2, because the log has to be there to be read. The bulletin's Windows path further
    // down is the same mistake with code 1, since a run can create a file of that odd name.
    cases.push_back(
        {"the log's Windows path",
         {set(10, "C:\\BBS\\MAIL.LOG")},
         "error: value 2, line 10: the log \"C:\\BBS\\MAIL.LOG\" does not open: No such "
         "file or directory; the path is a Windows path, with a drive (C:) that this "
         "system does not have. Fix: this is a Windows path; give this system's path "
         "of that file.",
         "",
         2});
    // C++ doubles each backslash, so the line holds two of them before "server" and one before
    // each later part. There is no drive letter; the two at the start are what marks the path, and
    // so the finding speaks of a network share.
    cases.push_back(
        {"the log's path on a Windows share",
         {set(10, "\\\\server\\bbs\\MAIL.LOG")},
         "error: value 2, line 10: the log \"\\\\server\\bbs\\MAIL.LOG\" does not open: "
         "No such file or directory; the path is a Windows path, with a network share "
         "(\\\\) that this system does not have. Fix: this is a Windows path; give "
         "this system's path of that file.",
         "",
         2});
    // On such a system the whole text, backslashes included, is one file name in the folder the
    // run starts in. No folder is missing, as one is for "N/A", and so this is a warning.
    cases.push_back(
        {"a bulletin's Windows path",
         {set(16, "C:\\BBS\\MAILSTAT.RIP")},
         "warning: value 5, line 16: the path is a Windows path, with a drive (C:) that "
         "this system does not have: it would write the RIP bulletin to a file named "
         "\"C:\\BBS\\MAILSTAT.RIP\". Fix: this is a Windows path; give this system's "
         "path of that file.",
         "",
         1});
    // BBS is a name that check_example()'s environment knows, so the fix can spell out the path:
    // /srv/bbs in place of the variable, and "/" in place of each "\".
    cases.push_back(
        {"a batch file's variable in a bulletin's path",
         {set(12, "%BBS%\\TEXT\\MAILSTAT.ANS")},
         "warning: value 3, line 12: the path holds \"%BBS%\", which a shell or a batch file "
         "would expand; a run takes it as it stands: it would write the ANSI bulletin to a file "
         "named \"%BBS%\\TEXT\\MAILSTAT.ANS\". Fix: write the whole path: "
         "/srv/bbs/TEXT/MAILSTAT.ANS.",
         "",
         1});
    // The environment gives nullopt for SCREENS, so the fix cannot give the path and asks for the
    // folder instead. It must still tell that "/" goes between folders, since the sysop wrote "\".
    cases.push_back(
        {"a variable the environment does not tell",
         {set(12, "${SCREENS}\\MAILSTAT.ANS")},
         "warning: value 3, line 12: the path holds \"${SCREENS}\", which a shell or a batch file "
         "would expand; a run takes it as it stands: it would write the ANSI bulletin to a file "
         "named \"${SCREENS}\\MAILSTAT.ANS\". Fix: write the whole path, with the folder it "
         "stands for in place of \"${SCREENS}\", and \"/\" between folders.",
         "",
         1});
    // There is no backslash in this path, so the letter and the colon at its start have to be
    // enough to tell a Windows path.
    cases.push_back({"a drive without a folder on a system without drives",
                     {set(12, "D:MAILSTAT.ANS")},
                     "warning: value 3, line 12: the path is a Windows path, with a drive (D:) "
                     "that this system does not have: it would write the ANSI bulletin to a file "
                     "named \"D:MAILSTAT.ANS\". Fix: this is a Windows path; give this system's "
                     "path of that file.",
                     "",
                     1});
    // The colon stands at the end and not after a first letter, so it must not be taken for a
    // drive: the fix is to remove one character, not to look for another path.
    cases.push_back(
        {"a colon after the log's path",
         {set(10, "MAIL.LOG:")},
         "error: value 2, line 10: the log \"MAIL.LOG:\" does not open: No such file or "
         "directory; the path ends with \":\", which is part of the name here. Fix: "
         "remove the \":\" at the end.",
         "",
         2});
    // The path is also put in the file system as a file, so that the device is there to be written
    // to, as it is on a real system. The finding can then be a warning that the output is lost.
    cases.push_back({"the null device for a bulletin",
                     {set(16, "/dev/null")},
                     "warning: value 5, line 16: \"/dev/null\" is the null device, not NONE: a "
                     "run writes the RIP bulletin to it, and nothing keeps what it writes. Fix: "
                     "write NONE to switch it off.",
                     "",
                     1,
                     "QUORVELD.CFG",
                     {"/dev/null"}});
    // Windows drops a dot at the end of a name; POSIX keeps it.
    cases.push_back({"a dot after a bulletin's path",
                     {set(14, "MAILSTAT.ASC.")},
                     "warning: value 4, line 14: the path ends with a dot, which is part of the "
                     "name here: it would write the ASCII bulletin to a file named "
                     "\"MAILSTAT.ASC.\". Fix: remove the dot.",
                     "",
                     1});
  }
  // Runs after the last push_back, so the added rows are checked like the others. A failure prints
  // the row's name, and the rows after a failed one still run.
  for (const Case& c : cases) {
    expect_first(c);
  }
}

// A letter too many, too few, another, two swapped or the ending written
// twice in the log's name: the error names the file that is there.
// A copy broken off in the middle of a line leaves the last value cut
// short, with no line end after it: that is the first finding. With its
// line end, the line is a value of its own, and the file merely short.
TEST(HandEdits, AFileCutInTheMiddleOfALineSaysSoFirst) {
  std::vector<std::string> lines = example_lines();
  lines.resize(38);
  // The first digit of a foreground code, each of which is 30 to 37: what a copy that broke off
  // between the two digits would leave.
  lines.back() = "3";
  // file_of() puts CR LF after the last line too, so this is the file that is merely short. The
  // broken one is made from it below by dropping its last two bytes, which keeps the two alike in
  // everything else.
  const std::string whole = file_of(lines);
  // Takes the bytes of a file and not edits, since check_example() writes its lines through
  // file_of() and so cannot give a last line without its end.
  auto first_finding = [](const std::string& file) {
    MemoryFileSystem files;
    files.add_file("QUORVELD.CFG", file);
    files.add_file("MAIL.LOG", example("MAIL.LOG"));
    std::vector<std::string> findings =
        findings_lines(check_configuration(files, {}, false, "/bbs", {}, std::nullopt, {}).report);
    // A report without a finding gives "", which then fails the comparison with both texts
    // printed, where reading element 1 would go past the end.
    return findings.size() > 1 ? findings[1] : "";
  };
  // The file now ends with the digit 3 itself. The one finding covers both the cut line and the
  // values missing after it, so that the sysop is not first told to mend a colour code.
  EXPECT_EQ(first_finding(whole.substr(0, whole.size() - 2)),
            "warning: value 15, line 38: the file ends in the middle of line 38, as a copy broken "
            "off leaves it: its 3 is not a foreground colour code, and values 16 to 43 stay empty "
            "or 0. Fix: write line 38 whole again, and add the missing value lines after it (man 5 "
            "quorveld.cfg lists all 44).");
  // The same 3 with its line end is a complete value and is judged as one: below 30, so no
  // foreground code. That 28 values are missing must not come before it.
  EXPECT_EQ(first_finding(whole),
            "warning: value 15, line 38: 3 is no colour code. Fix: use 30 to 37 here.");
}

// Makes 33 wrong names: two outside the loop, eight with a character dropped, eight with one
// added, eight with one replaced and seven with two neighbours swapped. The log itself is stored
// as MAIL.LOG, so each slip must differ from that name; one that did not would open the log and
// give no error.
TEST(HandEdits, ALogNameOneSlipAwayNamesTheFileThatIsThere) {
  const std::string name = "MAIL.LOG";
  // The loop adds its extra letter before a character, so the one behind the last character is
  // given here, beside the ending written twice.
  std::vector<std::string> slips = {name + ".LOG", name + "X"};
  for (std::size_t at = 0; at < name.size(); ++at) {
    // One character dropped: position 0 gives "AIL.LOG", and position 4, the dot, gives "MAILLOG".
    slips.push_back(name.substr(0, at) + name.substr(at + 1));
    // One added before position `at`: from "XMAIL.LOG" at 0 to "MAIL.LOXG" at 7.
    slips.push_back(name.substr(0, at) + "X" + name.substr(at));
    // One replaced. A Q in the name would get an X, so that the character changes in any case;
    // MAIL.LOG has no Q, and position 0 gives "QAIL.LOG".
    slips.push_back(name.substr(0, at) + (name[at] == 'Q' ? "X" : "Q") + name.substr(at + 1));
    // The last character has no neighbour to trade with, and name[at + 1] is read only after that
    // is tested. Two equal neighbours would give the name itself again, which opens. MAIL.LOG has
    // no such pair, so positions 0 to 6 give seven names, the first "AMIL.LOG".
    if (at + 1 < name.size() && name[at] != name[at + 1]) {
      std::string swapped = name;
      std::swap(swapped[at], swapped[at + 1]);
      slips.push_back(swapped);
    }
  }
  for (const std::string& slip : slips) {
    Report report = check_example({set(10, slip)}, "QUORVELD.CFG");
    // The loop stands in the test's own body, so a failure here ends the whole test and not just
    // this slip, unlike the one in expect_first().
    ASSERT_GE(report.findings.size(), 2u) << slip << "\n" << report.text;
    EXPECT_TRUE(report.findings[1].starts_with("error: value 2, line 10: the log \"" + slip))
        << slip << "\n"
        << report.text;
    EXPECT_TRUE(report.findings[1].ends_with(
        "a file named \"MAIL.LOG\" is there, one slip of the hand from that name. Fix: write "
        "MAIL.LOG, if that is the log."))
        << slip << "\n"
        << report.text;
  }
  // A bulletin that would be made anew beside last night's, of a name one
  // slip away.
  Report report = check_example({set(12, "MAILSTAT.AN")}, "QUORVELD.CFG", {"MAILSTAT.ANS"});
  // The bulletin of the right name is in the file system as last night's. A bulletin that is not
  // there is simply made, so the slip is a warning where the log's is an error, and the fix has to
  // allow that the new name is meant.
  ASSERT_GE(report.findings.size(), 2u) << report.text;
  EXPECT_EQ(report.findings[1],
            "warning: value 3, line 12: the ANSI bulletin \"MAILSTAT.AN\" would be made anew; a "
            "file named \"MAILSTAT.ANS\" is there, one slip of the hand from that name, which the "
            "board may show instead. Fix: write MAILSTAT.ANS, unless the board shows the ANSI "
            "bulletin under the name given.");
}

// Cron starts a job in the home folder: the check of the configuration in
// another folder says where the files a run would not find are, and how to
// reach them.
TEST(HandEdits, ACheckFromAnotherFolderNamesTheConfigurationsFolder) {
  // The folders are written as the system running the test writes them. The expected texts below
  // join them with path_in_folder(), as the files are named, so the separator is not spelled out
  // there.
  const bool windows = backslash_separates_folders();
  const std::string bbs = windows ? "C:\\BBS" : "/srv/bbs";
  const std::string home = windows ? "C:\\Users\\sysop" : "/home/sysop";
  const std::string log = windows ? "C:\\MAIL\\MAIL.LOG" : "/var/log/MAIL.LOG";
  auto check_from_home = [&](const std::vector<Edit>& edits, bool log_beside) {
    std::vector<std::string> lines = example_lines();
    for (const Edit& edit : edits) {
      edit(lines);
    }
    MemoryFileSystem files;
    files.add_file(path_in_folder(bbs, "QUORVELD.CFG"), file_of(lines));
    files.add_file(log_beside ? path_in_folder(bbs, "MAIL.LOG") : log, example("MAIL.LOG"));
    // The ANSI and ASCII bulletins of last night lie beside the configuration, and no RIP bulletin
    // does. The findings thus have to name two bulletins and leave out the third, though a run
    // would make that one in the home folder as well.
    for (const char* bulletin : {"MAILSTAT.ANS", "MAILSTAT.ASC"}) {
      files.add_file(path_in_folder(bbs, bulletin), "last night's");
    }
    // The last argument is the folder the run starts in, from which relative paths are taken. The
    // configuration is given by its whole path, so it opens from there; what goes astray are the
    // relative paths inside it.
    CheckOutcome outcome =
        check_configuration(files, {path_in_folder(bbs, "QUORVELD.CFG")}, false, home);
    return std::make_pair(findings_lines(outcome.report), outcome.exit_code);
  };
  // No edit at all: the configuration is right as it stands, and the folder the run starts in is
  // the one mistake.
  auto [log_findings, log_code] = check_from_home({}, true);
  // Elements 1 and 2 are read below, hence three and not the two that the other tests ask for.
  ASSERT_GE(log_findings.size(), 3u);
  EXPECT_EQ(log_findings[1],
            "error: value 2, line 10: the log \"MAIL.LOG\" does not open: No such file or "
            "directory; a file of that name is beside the configuration, in " +
                bbs + ", but a run takes relative paths from the folder it starts in, " + home +
                ". Fix: start the run in " + bbs + " (cd " + bbs +
                " first), or write the whole path: " + path_in_folder(bbs, "MAIL.LOG") + ".");
  // The bulletins are told as an effect of the same mistake, since starting the run in the board's
  // folder mends both. The RIP bulletin is not named: there is none beside the configuration to be
  // confused with a new one.
  EXPECT_EQ(log_findings[2],
            "  In effect: a run started in " + home +
                " would also make the ANSI and ASCII bulletins anew there, not those beside the "
                "configuration.");
  // The summary, the error and its effect, and nothing more: the bulletins must not get a warning
  // of their own while the log's error names the cause.
  EXPECT_EQ(log_findings.size(), 3u);
  EXPECT_EQ(log_code, 2);
  // With the log named by its whole path the error is gone, and what was its effect has to come up
  // as a finding in its own right. A run would complete, so it is a warning and the code is 1.
  auto [bulletin_findings, bulletin_code] = check_from_home({set(10, log)}, false);
  // The whole list is compared, the summary included, so any further finding fails the test. The
  // parentheses around the vector are for the macro, which would otherwise take the commas between
  // the braces as the ends of its arguments.
  EXPECT_EQ(
      bulletin_findings,
      (std::vector<std::string>{
          "Findings: 1 warning, 0 errors; a run would complete",
          "warning: value 3, line 12: the ANSI and ASCII bulletins would be made anew in " + home +
              ", the folder a run starts in, which it takes relative paths from; those of "
              "the same names are beside the configuration, in " +
              bbs + ". Fix: start the run in " + bbs + " (cd " + bbs +
              " first), or write whole paths: " + path_in_folder(bbs, "MAILSTAT.ANS") + " and " +
              path_in_folder(bbs, "MAILSTAT.ASC") + "."}));
  EXPECT_EQ(bulletin_code, 1);
}

// A value at and beside each edge of what its kind takes: the first finding,
// or none.
TEST(HandEdits, TheLimitsOfEachKindOfValue) {
  // 57 characters is the longest title that is shown whole. This one must pass, and with one "x"
  // more the finding has to give the new length, 58, and the letter that is cut off.
  const std::string t57(57, 'T');
  // One line of the example and the value put in its place. The other 93 lines stay right, so a
  // finding can only come from this value.
  struct Limit {
    int line;
    std::string value;
    std::string first;  // "" for none
  };
  const Limit limits[] = {
      {6, t57, ""},
      // A ";" inside a name, with no blank before it, starts no comment.
      {12, "MAILSTAT;1.ANS", ""},
      {6, t57 + "x",
       "warning: value 0, line 6: the title has 58 characters; the bulletins cut it after 57, "
       "dropping \"x\". Fix: shorten it to 57 characters."},
      // Pair 2, the outer frame's top and left edges, which the RIP bulletin
      // does not draw.
      {28, "0", ""},
      {28, "1", ""},
      {28, "2",
       "warning: value 10, line 28: the attribute 2 is neither 0 (normal) nor 1 (bright). Fix: "
       "write 0 or 1."},
      {28, "-1",
       "warning: value 10, line 28: the attribute -1 is neither 0 (normal) nor 1 (bright). Fix: "
       "write 0 or 1."},
      {30, "29", "warning: value 11, line 30: 29 is no colour code. Fix: use 30 to 37 here."},
      {30, "30", ""},
      {30, "37", ""},
      {30, "38", "warning: value 11, line 30: 38 is no colour code. Fix: use 30 to 37 here."},
      {30, "0", "warning: value 11, line 30: 0 is no colour code. Fix: use 30 to 37 here."},
      {30, "-1",
       "warning: value 11, line 30: the colour value -1 is below 0, no colour code. Fix: use 30 "
       "to 37 here."},
      {30, "255", "warning: value 11, line 30: 255 is no colour code. Fix: use 30 to 37 here."},
      {30, "256",
       "warning: value 11, line 30: the colour value 256 is over 255, no colour code. Fix: use 30 "
       "to 37 here."},
      // A number inside what is no number, and other terminals' codes.
      {38, "#36",
       "warning: value 15, line 38: \"#36\" is not a number, so a run reads 0. Fix: write only "
       "the number, 36."},
      {38, "[36m",
       "warning: value 15, line 38: \"[36m\" is not a number, so a run reads 0. Fix: write only "
       "the number, 36."},
      {38, "96",
       "warning: value 15, line 38: 96 is a bright colour code of newer terminals, no colour "
       "code here. Fix: write 36, and 1 (bright) as the attribute before it."},
      {22, "104",
       "warning: value 7, line 22: 104 is a bright colour code of newer terminals, no colour code "
       "here. Fix: write 44 (a background has no bright colours here)."},
      {28, "!",
       "warning: value 10, line 28: \"!\" is 1 typed with shift held: a run reads 0. Fix: write "
       "1."},
      {28, "true",
       "warning: value 10, line 28: \"true\" is not a number, so a run reads 0. Fix: write 1, "
       "the number of true here."},
      {22, "NONE",
       "warning: value 7, line 22: \"NONE\" switches no colour off: a run reads 0. Fix: write 40 "
       "(black), the usual background."},
      {30, "off",
       "warning: value 11, line 30: \"off\" switches no colour off: a run reads 0. Fix: write 37 "
       "(white), the usual colour of text."},
      {38, "bright cyan",
       "warning: value 15, line 38: \"bright cyan\" is not a number, so a run reads 0. Fix: "
       "write 36, the number of bright cyan here, and 1 (bright) as the attribute before it."},
      {38, "LightCyan",
       "warning: value 15, line 38: \"LightCyan\" is not a number, so a run reads 0. Fix: "
       "write 36, the number of LightCyan here, and 1 (bright) as the attribute before it."},
      {54, "light-red",
       "warning: value 23, line 54: \"light-red\" is not a number, so a run reads 0. Fix: "
       "write 31, the number of light-red here, and 1 (bright) as the attribute before it."},
      {22, "navy",
       "warning: value 7, line 22: \"navy\" is not a number, so a run reads 0. Fix: write 44, "
       "the number of navy here."},
      {28, "Y",
       "warning: value 10, line 28: \"Y\" is not a number, so a run reads 0. Fix: write 1, the "
       "number of Y here."},
      // Pair 0, the band, which the RIP bulletin draws.
      {22, "39", "warning: value 7, line 22: 39 is no colour code. Fix: use 40 to 47 here."},
      {22, "40", ""},
      {22, "47", ""},
      {22, "48", "warning: value 7, line 22: 48 is no colour code. Fix: use 40 to 47 here."},
      {22, "255", "warning: value 7, line 22: 255 is no colour code. Fix: use 40 to 47 here."},
      {22, "256",
       "warning: value 7, line 22: the colour value 256 is over 255, no colour code; the RIP "
       "bulletin writes it as 100, more than its two hex digits hold. Fix: use 40 to 47 here."},
  };
  for (const Limit& limit : limits) {
    Report report = check_example({set(limit.line, limit.value)}, "QUORVELD.CFG");
    // A report without findings gives "", so a row with an empty `first` demands that the check
    // finds nothing at all in the file, not merely that some message is missing.
    std::string first = report.findings.size() > 1 ? report.findings[1] : "";
    // The rows have no names, so the line and the value are printed to tell which one failed.
    // EXPECT_EQ lets the rows after it run.
    EXPECT_EQ(first, limit.first) << "line " << limit.line << " = " << limit.value << "\n"
                                  << report.text;
  }
}

}  // namespace
}  // namespace quorveld
