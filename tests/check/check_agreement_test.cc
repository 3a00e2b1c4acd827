// The check and a run agree, on generated configurations and logs full of
// the traps the check warns of: the check fails exactly where the run
// fails, shows every value where a plain reference reading of the file finds
// it, and what it read makes the very bulletins the run writes, whose totals
// and period are the ones the report shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bulletins/bulletin.h"
#include "bulletins/bulletin_list.h"
#include "bulletins/centred_fields.h"
#include "check/check.h"
#include "check/facts.h"
#include "check/report_lines.h"
#include "check/words.h"
#include "console/screen_model.h"
#include "input/config_positions.h"
#include "input/decimal.h"
#include "run/run.h"
#include "support/lines.h"
#include "testing/memory_file_system.h"

namespace quorveld {
namespace {

using testing_support::lines_of;

// A value of the file as a plain reading finds it: drop a UTF-8 byte-order
// mark at the start and every carriage return, stop at a Ctrl-Z, cut each
// line into pieces of 256 characters and the rest (with its line end), skip
// the pieces that begin with ";".
struct ReferenceValue {
  // Counted from 1 over the file's real lines, so pieces cut from one long line share a number,
  // and comment lines count too.
  int line;
  std::string text;
};

// Written apart from the loader so that the two can disagree. Takes the bytes by value because it
// edits its own copy.
std::vector<ReferenceValue> reference_values(std::string bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    bytes.erase(0, 3);
  }
  // Without a Ctrl-Z, find gives npos and substr keeps the whole text.
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::erase(bytes, '\r');
  std::vector<ReferenceValue> values;
  int line = 0;
  // Ends when start reaches the size, so an empty file gives no values and a final line end adds
  // no empty one.
  for (std::size_t start = 0; start < bytes.size();) {
    ++line;
    std::size_t end = bytes.find('\n', start);
    bool has_end = end != std::string::npos;
    std::string text = bytes.substr(start, (has_end ? end : bytes.size()) - start);
    start = has_end ? end + 1 : bytes.size();
    for (std::size_t at = 0;; at += 256) {
      // The subtraction cannot wrap, because at moves on only when at least 256 characters were
      // left. A line of 600 characters gives pieces of 256, 256 and 88.
      bool last = text.size() - at < 256;
      // Matters when an unterminated last line is an exact multiple of 256 long: nothing is left,
      // so there is no further piece. With a line end, the same line does give one more, empty
      // piece.
      if (at == text.size() && !has_end) {
        break;
      }
      std::string piece = text.substr(at, last ? std::string::npos : 256);
      // The test is made per piece, not per line: of a comment line of 301 characters the first
      // 256 are skipped, but the other 45 count as a value unless they too begin with ";". Values
      // past kConfigValueCount are dropped.
      if (!piece.starts_with(";") && values.size() < kConfigValueCount) {
        values.push_back({line, piece});
      }
      if (last) {
        break;
      }
    }
  }
  return values;
}

// Makes the test's input files from one seeded random stream. Every draw moves the stream on, so
// adding, removing or reordering a draw changes all that follows it for the same seed.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  template <typename T>
  const T& pick(const std::vector<T>& choices) {
    // The list must not be empty, or size() - 1 would wrap round. Repeating an entry in a list
    // makes it likelier.
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random_)];
  }
  // Draws 0 to 99, so 0 percent never holds and 100 always does.
  bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }
  // Both ends are included.
  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Picks a value that suits the kind of the given position, mixing ordinary ones with awkward
  // ones. The position indexes kConfigPositions directly, so it must lie within that table.
  std::string value(int position) {
    static const std::vector<std::string> titles = {
        "Mail Report", "",     " Spaced ", std::string(60, 'T'), "Caf\xC3\xA9 BBS",
        "A|B!\\",      "none", "NONE",     "\x1B[1;31mRed"};
    static const std::vector<std::string> logs = {"MAIL.LOG", "MAIL.LOG",     "MAIL.LOG",
                                                  "NONE",     "GONE.LOG",     "DIR",
                                                  "none",     "LOG=MAIL.LOG", "~/MAIL.LOG"};
    static const std::vector<std::string> screens = {
        "NONE",           "none",    "",        "DIR",          "gone/X.ANS",
        "DIR/B.ANS",      "OUT.ANS", "OLD.ASC", "QUORVELD.CFG", "READONLY.ASC",
        "READONLY/X.RIP", "NUL",     "OFF",     "ANSI=OUT.ANS", "~/X.ANS",
        "%BBS%\\X.ANS"};
    // Besides plain numbers, the list holds ones too large for 16 or even 32 bits, a sign, a
    // leading space, trailing letters, a word and an empty text.
    static const std::vector<std::string> colours = {
        "0", "1", "44", "37", "31", "46", "70000", "bright", " 5", "-3", "99999999999", "1x", ""};
    static const std::vector<std::string> texts = {"NONE", "NONE", "none", "\x1B[2J",
                                                   "Top",  "",     "OFF",  "TOP=Hello"};
    const ConfigPosition& at = kConfigPositions[static_cast<std::size_t>(position)];
    switch (at.kind) {
      case ValueKind::kTitle:
        return pick(titles);
      case ValueKind::kPath:
        // The log is a path like the bulletins, so it is told apart by position; it has to name an
        // existing file often enough for some runs to succeed.
        if (position == kLogPathValue) {
          return pick(logs);
        }
        // The position in the name keeps these outputs distinct: position 7 would give OUT7. The
        // other 40 percent come from the shared list, where two positions can draw the same name.
        return chance(60) ? "OUT" + std::to_string(position) : pick(screens);
      case ValueKind::kText:
        return pick(texts);
      default:
        return pick(colours);
    }
  }

  std::string config() {
    std::string end = chance(50) ? "\r\n" : "\n";
    std::string text = chance(5) ? "\xEF\xBB\xBF" : "";
    // A short file can stop before any position, even the first; the number drawn may also be the
    // full count.
    int values = chance(15) ? number(0, kConfigValueCount) : kConfigValueCount;
    for (int position = 0; position < values; ++position) {
      if (chance(20)) {
        text += ";comment" + end;
      }
      // With its ";" the line has 251 to 601 characters. Beyond 256 the rest spills over as values
      // and shifts all later ones to other positions.
      if (chance(2)) {
        text += ";" + std::string(static_cast<std::size_t>(number(250, 600)), 'c') + end;
      }
      // A long value of 300 characters fills two positions. The local variable hides the method of
      // the same name, hence this->.
      std::string value = chance(2) ? std::string(static_cast<std::size_t>(number(250, 600)), 'v')
                                    : this->value(position);
      text += value + end;
    }
    // After a full set this is one value too many; after a short one it fills the next position.
    if (chance(10)) {
      text += "extra" + end;
    }
    if (chance(5)) {
      // The offset may be anything from 0 to the size, so the cut can empty the file, split a
      // value or a line end, or change nothing.
      text.insert(static_cast<std::size_t>(number(0, static_cast<int>(text.size()))), "\x1A");
    }
    return text;
  }

  // Up to 30 lines in random order with repeats, so totals can come before, between or without the
  // session headers, and the log can be empty. The lines include a negative count, one above 32767
  // and one that starts after 300 other characters.
  std::string log() {
    static const std::vector<std::string> lines = {
        "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26 (nightly event)",
        "+ DERIV  03:14:58  Begin Alexi/Mail 2.10, 22Dec26",
        "  03:15:11  Total inbound messages processed: 142",
        "  03:15:11  Echomail imported: 131",
        "  03:15:11  Netmail imported: 40000",
        "  03:15:15  Echomail exported: -58",
        "  03:15:15  Total outbound messages written: 61",
        "  03:15:15  Netmail exported: 3",
        "  03:15:11  Messages in unknown areas (dumped): 7",
        "+ 03:15:17  Exiting with errorlevel 0",
        "  03:15:12  Scanning message base for outbound mail",
        "",
        std::string(300, 'x') + "  Echomail imported: 5",
    };
    std::string end = chance(50) ? "\r\n" : "\n";
    std::string text;
    for (int count = number(0, 30); count > 0; --count) {
      text += pick(lines) + end;
    }
    if (chance(10)) {
      text.insert(static_cast<std::size_t>(number(0, static_cast<int>(text.size()))), "\x1A");
    }
    return text;
  }

 private:
  std::mt19937 random_;
};

// Called once for each of the two file systems, so that both start out the same. GONE.LOG and the
// folder "gone", which the generator also names, are not added here.
void add_files(MemoryFileSystem& files, const std::string& config, const std::string& log) {
  files.add_file("QUORVELD.CFG", config);
  files.add_file("MAIL.LOG", log);
  files.add_file("OLD.ASC", "last night's\r\n");
  files.add_directory("DIR");
  // A file and a folder this user may not write.
  files.add_file("READONLY.ASC", "last night's\r\n");
  files.deny_writing("READONLY.ASC");
  files.add_directory("READONLY");
  files.deny_writing("READONLY");
}

// The report shows value `number` on the line after its heading.
std::string shown_value(const std::vector<std::string>& report, int number, const char* line) {
  char head[32];
  std::snprintf(head, sizeof head, "%5d %4s  ", number, line);
  // Written as k + 1 < size so that the line after the heading exists, and so that an empty report
  // does not wrap round.
  for (std::size_t k = 0; k + 1 < report.size(); ++k) {
    if (report[k].starts_with(head)) {
      return report[k + 1];
    }
  }
  // Returned instead of failing here, so that the caller's comparison fails with this text in its
  // message.
  return "(value " + std::to_string(number) + " not in the report)";
}

void expect_values_shown(const std::string& config, const std::string& report, unsigned seed) {
  std::vector<ReferenceValue> values = reference_values(config);
  std::vector<std::string> lines = testing_support::report_lines(report);
  for (int number = 0; number < kConfigValueCount; ++number) {
    const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(number)];
    // Positions past the last value found must appear as missing, which covers short files and
    // those cut off by a Ctrl-Z.
    if (static_cast<std::size_t>(number) >= values.size()) {
      EXPECT_EQ(shown_value(lines, number, "-"), "            (missing)") << "seed " << seed;
      continue;
    }
    const ReferenceValue& value = values[static_cast<std::size_t>(number)];
    std::string shown = shown_value(lines, number, std::to_string(value.line).c_str());
    std::string number_text = std::to_string(parse_decimal_16(value.text));
    // Three forms: text positions are quoted; a number that prints back as the same text stands
    // bare, such as 44; anything else is quoted with the number it was read as. " 5" takes the
    // last form, as its space is lost in printing.
    std::string expected = position.text != nullptr ? "\"" + escaped_bytes(value.text) + "\""
                           : value.text == number_text
                               ? number_text
                               : "\"" + escaped_bytes(value.text) + "\", read as " + number_text;
    // Compares the start alone, so the report may add remarks after the value.
    EXPECT_TRUE(shown.starts_with("            " + expected))
        << "seed " << seed << ", value " << number << ": " << shown << "\nwanted " << expected;
  }
}

// The bulletins a run would write from what the check read.
void expect_same_bulletins(MemoryFileSystem& ran, MemoryFileSystem& checked, unsigned seed) {
  // Gathered from the file system that the run never touched, so the run's own output cannot
  // influence the facts.
  CheckFacts facts = gather_facts(checked, "QUORVELD.CFG");
  const Config& config = facts.config.loaded.config;
  const LogStats& stats = facts.log.stats;
  const NamedFields fields = named_fields(config, stats);
  for (const BulletinFacts& bulletin : facts.bulletins) {
    // A switched-off bulletin has no written file to compare.
    if (bulletin.outcome != BulletinOutcome::kSwitchedOff) {
      EXPECT_EQ(ran.contents(bulletin.path), bulletin.kind->write(fields))
          << "seed " << seed << ", " << bulletin.kind->name;
    }
  }
}

// The ASCII bulletin's period and total rows, without their frame.
std::vector<std::string> ascii_rows(const std::string& bulletin) {
  std::vector<std::string> rows;
  for (std::string line : lines_of(bulletin)) {
    std::erase(line, '\r');
    // Byte B3 is the vertical frame character; it goes first so that the padding inside the frame
    // can then be trimmed as outer spaces.
    std::erase(line, '\xB3');
    std::size_t first = line.find_first_not_of(' ');
    std::size_t last = line.find_last_not_of(' ');
    // A line left blank has no first character, and the check for npos comes before the substr
    // that would need one.
    if (first != std::string::npos &&
        (line.find("From ") != std::string::npos || line.find(" Messages") != std::string::npos ||
         line.find("mail ") != std::string::npos)) {
      // Trims the outside, keeps inner spacing and adds the two-space indent that the report's
      // rows are matched with.
      rows.push_back("  " + line.substr(first, last - first + 1));
    }
  }
  return rows;
}

// Each seed gives one configuration and log, which go through the run and the check separately
// before the results are compared.
TEST(CheckAgreement, CheckAndRunAgreeOnGeneratedFiles) {
  int failing_runs = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    Generator generate(seed);
    std::string config = generate.config();
    // Drawn after the configuration from the same generator; swapping the two calls would give
    // every seed different files.
    std::string log = generate.log();
    // Two file systems, because the run writes its bulletins and the check must see the files as
    // they were before.
    MemoryFileSystem ran;
    MemoryFileSystem checked;
    add_files(ran, config, log);
    add_files(checked, config, log);
    ScreenModel screen;
    int run_code = run(screen, ran, {}, [](std::string_view) {});
    CheckOutcome check = check_configuration(checked, {}, false, "/bbs");
    failing_runs += run_code != 0 ? 1 : 0;
    // Exit code 2 is the check's failure; any other code must go with a run that returned 0. An
    // ASSERT ends the whole test here, since later comparisons rely on both sides agreeing.
    ASSERT_EQ(check.exit_code == 2, run_code != 0) << "seed " << seed << "\n"
                                                   << check.report << "\nrun: " << run_code;
    // Done before failing runs are skipped, so the values must be shown for those configurations
    // as well.
    expect_values_shown(config, check.report, seed);
    if (run_code != 0) {
      continue;
    }
    expect_same_bulletins(ran, checked, seed);
    CheckFacts facts = gather_facts(checked, "QUORVELD.CFG");
    // The result is dereferenced at once, so the bulletin list must hold an entry for the ASCII
    // path.
    const BulletinFacts& ascii = *std::ranges::find_if(facts.bulletins, [](const auto& bulletin) {
      return bulletin.kind->path_value == kAsciiPathValue;
    });
    if (ascii.outcome != BulletinOutcome::kSwitchedOff) {
      std::vector<std::string> report = testing_support::report_lines(check.report);
      for (std::string& line : report) {
        // On a blank line find_last_not_of gives npos, and adding 1 wraps to 0, so the whole line
        // is erased. The rows looked up below have no trailing spaces either.
        line.erase(line.find_last_not_of(' ') + 1);
      }
      for (const std::string& row : ascii_rows(ran.contents(ascii.path))) {
        EXPECT_NE(std::find(report.begin(), report.end(), row), report.end())
            << "seed " << seed << ": the bulletin's row \"" << row << "\" is not in the report";
      }
    }
  }
  // Both sides of the agreement are exercised.
  EXPECT_GT(failing_runs, 40);
  // With the bound above, 41 to 359 of the 400 runs must fail. Changing the generator's lists or
  // percentages shifts this share.
  EXPECT_LT(failing_runs, 360);
}

}  // namespace
}  // namespace quorveld
