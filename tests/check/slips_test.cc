// Words one slip of the hand from what was meant: the slips themselves, and
// what the check on the bundled example says of each kind of them, for every
// form of the slip in every value it may stand in.
#include "check/slips.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "bulletins/bulletin_list.h"
#include "check/check.h"
#include "check/example_lines.h"
#include "check/report_lines.h"
#include "input/config_positions.h"
#include "testing/memory_file_system.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

TEST(OneSlipFrom, TellsASlipFromAWordOfItsOwn) {
  struct Case {
    const char* typed;
    const char* word;
    bool slip;
  };
  const Case cases[] = {
      {"NOEN", "NONE", true},  {"ONNE", "NONE", true},   {"NON", "NONE", true},
      {"NNE", "NONE", true},   {"NONEE", "NONE", true},  {"NNONE", "NONE", true},
      {"NOME", "NONE", true},  {"noen", "NONE", true},   {"ASN", "ANS", true},
      {"SAC", "ASC", true},    {"IRP", "RIP", true},     {"AN", "ANS", true},
      {"NONE", "NONE", false}, {"none", "NONE", false},  {"ONE", "NONE", false},
      {"DONE", "NONE", false}, {"XNONE", "NONE", false}, {"NEON", "NONE", false},
      {"NO", "NONE", false},   {"ZIP", "RIP", false},    {"", "NONE", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(one_slip_from(c.typed, c.word), c.slip) << c.typed << " for " << c.word;
  }
}

// The forms of a slip in `word`, in the case it is written in: each pair of
// neighbours swapped, and after the first letter each one doubled, left out
// or another in its place.
std::vector<std::string> slips_of(const std::string& word) {
  std::vector<std::string> slips;
  for (std::size_t at = 0; at + 1 < word.size(); ++at) {
    std::string swapped = word;
    std::swap(swapped[at], swapped[at + 1]);
    if (swapped != word) {
      slips.push_back(swapped);
    }
  }
  for (std::size_t at = 1; at < word.size(); ++at) {
    slips.push_back(word.substr(0, at) + word[at] + word.substr(at));
    slips.push_back(word.substr(0, at) + word.substr(at + 1));
    slips.push_back(word.substr(0, at) + (word[at] == 'X' ? 'Y' : 'X') + word.substr(at + 1));
  }
  return slips;
}

// The line of the example that holds value `value`, counted from 1.
int example_line(int value) {
  return static_cast<int>(value_line_indexes(example_lines())[static_cast<std::size_t>(value)]) + 1;
}

// The findings of the check on the example as `lines` has it, each whole,
// after the summary line; `other_files` beside it, each holding its name.
std::vector<std::string> findings_after(std::vector<std::string> lines,
                                        const std::vector<std::string>& other_files = {}) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", file_of(lines));
  files.add_file("MAIL.LOG", example("MAIL.LOG"));
  for (const std::string& name : other_files) {
    files.add_file(name, name);
  }
  std::vector<std::string> found =
      findings_lines(check_configuration(files, {}, false, "/bbs").report);
  found.erase(found.begin());
  return found;
}

// The same with line `line` of the example changed to `text`.
std::vector<std::string> findings_with(int line, const std::string& text,
                                       const std::vector<std::string>& other_files = {}) {
  std::vector<std::string> lines = example_lines();
  lines[static_cast<std::size_t>(line - 1)] = text;
  return findings_after(lines, other_files);
}

std::string at(int value) {
  return "warning: value " + std::to_string(value) + ", line " +
         std::to_string(example_line(value)) + ": ";
}

// A bulletin's ending with a slip in it: the board shows the file of the
// usual ending, which a run would not write.
TEST(SlipFindings, ABulletinsEndingOneSlipAwayNamesTheEndingToWrite) {
  for (const BulletinKind& bulletin : kBulletins) {
    const std::string own(bulletin.name.substr(0, 3));
    const std::string meant = "MAILSTAT." + own;
    for (const std::string& slip : slips_of(own)) {
      std::vector<std::string> found =
          findings_with(example_line(bulletin.path_value), "MAILSTAT." + slip);
      ASSERT_FALSE(found.empty()) << slip;
      EXPECT_TRUE(found[0].starts_with(at(bulletin.path_value) + "a run would write the " +
                                       std::string(bulletin.name) + " bulletin to"))
          << slip << "\n"
          << found[0];
      EXPECT_TRUE(found[0].ends_with("Fix: write " + meant + ", unless the board shows the " +
                                     std::string(bulletin.name) + " bulletin under that name."))
          << slip << "\n"
          << found[0];
    }
  }
  // Lower case stays lower case; the file that is there is named instead.
  EXPECT_EQ(findings_with(example_line(kAnsiPathValue), "mailstat.asn")[0],
            at(kAnsiPathValue) +
                "a run would write the ANSI bulletin to \"mailstat.asn\", a name whose ending "
                ".asn is a slip from .ANS, the ANSI bulletin's. Fix: write mailstat.ans, unless "
                "the board shows the ANSI bulletin under that name.");
  std::vector<std::string> there =
      findings_with(example_line(kAnsiPathValue), "MAILSTAT.ASN", {"MAILSTAT.ANS"});
  EXPECT_NE(there[0].find("\"MAILSTAT.ANS\""), std::string::npos) << there[0];
  EXPECT_EQ(there[0].find("is a slip from"), std::string::npos) << there[0];
}

// NONE with a slip in it, in every value that takes NONE and in a title,
// which callers would see.
TEST(SlipFindings, NoneOneSlipAwaySaysWhatToWriteForNothing) {
  struct Place {
    int value;
    std::string problem;  // the start of the finding after the value's place
    std::string fix;
  };
  const Place places[] = {
      {kTopTextValue, "is not NONE: every bulletin shows it as a line of text.",
       "write NONE for no text, or keep it if it is meant."},
      {kBottomTextValue, "is not NONE: every bulletin shows it as a line of text.",
       "write NONE for no text, or keep it if it is meant."},
      {kTitle1Value, "switches no title off",
       "for an empty title line, leave line " + std::to_string(example_line(kTitle1Value)) +
           " empty, or keep it if it is meant."},
      {kRipPathValue, "is not NONE: a run does not switch the RIP bulletin off",
       "write NONE to switch it off, or keep it if it is meant."},
  };
  for (const Place& place : places) {
    for (const std::string& slip : slips_of("NONE")) {
      std::vector<std::string> found = findings_with(example_line(place.value), slip);
      ASSERT_FALSE(found.empty()) << slip;
      EXPECT_TRUE(found[0].starts_with(at(place.value) + "\"" + slip + "\" " + place.problem))
          << slip << "\n"
          << found[0];
      EXPECT_TRUE(found[0].ends_with("Fix: " + place.fix)) << slip << "\n" << found[0];
    }
  }
  // Words of their own are texts as meant.
  for (const char* word : {"ONE", "DONE", "NEON", "Node 1"}) {
    std::vector<std::string> found = findings_with(example_line(kTopTextValue), word);
    EXPECT_TRUE(found.empty() || !found[0].starts_with(at(kTopTextValue))) << word;
  }
}

// A lone digit as a bulletin's path, as other programs switch a setting off
// with 0: NONE is what switches a bulletin off. 1 is an on word, told apart.
TEST(SlipFindings, ALoneDigitAsABulletinsPathSaysNoneSwitchesItOff) {
  for (const BulletinKind& bulletin : kBulletins) {
    const std::string name(bulletin.name);
    for (char digit : std::string("023456789")) {
      const std::string path(1, digit);
      EXPECT_EQ(findings_with(example_line(bulletin.path_value), path)[0],
                at(bulletin.path_value) + "NONE switches the " + name + " bulletin off, not \"" +
                    path + "\": a run writes it to a file named \"" + path +
                    "\". Fix: write NONE to switch it off, or its path, such as MAILSTAT." +
                    name.substr(0, 3) + ".")
          << name << " " << path;
    }
    EXPECT_NE(findings_with(example_line(bulletin.path_value), "1")[0].find(
                  "a bulletin is on where its path is given"),
              std::string::npos);
  }
}

// Each colour value joined onto the end of its comment, the line end between
// them lost: the finding names the comment's line and the value on it.
TEST(SlipFindings, AValueJoinedToItsCommentNamesTheLineToSplit) {
  std::vector<std::size_t> values = value_line_indexes(example_lines());
  for (int value = kFirstColourValue; value < kTopTextValue; ++value) {
    std::vector<std::string> lines = example_lines();
    const std::size_t index = values[static_cast<std::size_t>(value)];
    ASSERT_TRUE(lines[index - 1].starts_with(";")) << value;
    if (std::isdigit(static_cast<unsigned char>(lines[index - 1].back())) != 0) {
      continue;  // "title line 1" joined with 1 is "title line 11", which no one can tell
    }
    const std::string number = lines[index];
    lines[index - 1] += number;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    std::vector<std::string> found = findings_after(lines);
    ASSERT_FALSE(found.empty()) << value;
    const std::string line = std::to_string(index);
    EXPECT_TRUE(found[0].starts_with("warning: line " + line + ": the comment ends with " + number +
                                     " joined to its last word"))
        << value << "\n"
        << found[0];
    EXPECT_TRUE(found[0].ends_with("Fix: split line " + line + ": put " + number +
                                   " on a line of its own just after it."))
        << value << "\n"
        << found[0];
  }
}

}  // namespace
}  // namespace quorveld
