// The table of commands is what --help and the manual's synopsis give: a
// command added to the table without its help, or to the help or the manual
// without the table, fails here.
#include "app/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "run/console_texts.h"
#include "support/lines.h"
#include "support/program.h"

namespace quorveld {
namespace {

using testing_support::lines_of;
using testing_support::ScratchFolder;

std::string joined(std::span<const std::string_view> words, std::string_view between) {
  std::string text;
  for (std::string_view word : words) {
    text += (text.empty() ? "" : std::string(between)) + std::string(word);
  }
  return text;
}

TEST(Commands, HelpGivesEachCommandOfTheTable) {
  std::vector<std::string> usage;
  std::vector<std::string> options;
  for (const Command& command : commands()) {
    if (!command.alone) {
      usage.push_back(usage_line(command));
    }
    if (command.spellings.empty()) {
      EXPECT_TRUE(command.help.empty()) << "the run has no option";
      continue;
    }
    EXPECT_FALSE(command.help.empty()) << command.spellings.front() << " has no help";
    options.push_back(joined(command.spellings, ", ") + std::string(command.operands));
  }
  for (const RunOption& option : run_options()) {
    EXPECT_FALSE(option.help.empty()) << option.spelling << " has no help";
    std::string spellings(option.spelling);
    if (!option.short_spelling.empty()) {
      spellings = std::string(option.short_spelling) + ", " + spellings;
    }
    options.push_back(spellings + std::string(option.operand));
  }

  ScratchFolder folder;
  const std::vector<std::string> help =
      lines_of(testing_support::run_program(folder, {"--help"}).output);
  std::vector<std::string> help_usage;
  std::vector<std::string> help_options;
  // A usage line too long for the console goes on below, further in.
  const std::string continued(std::string("Usage: quorveld ").size(), ' ');
  for (std::size_t k = 0; k < help.size() && !help[k].empty(); ++k) {
    EXPECT_LE(help[k].size(), 79u) << help[k];
    if (help[k].starts_with(continued)) {
      help_usage.back() += " " + help[k].substr(continued.size());
    } else {
      help_usage.push_back(help[k].substr(std::string("Usage: ").size()));
    }
  }
  for (const std::string& line : help) {
    if (line.starts_with("  ") && line.size() > 2 && (line[2] == '-' || line[2] == '/')) {
      help_options.push_back(line.substr(2, line.find("  ", 2) - 2));
    }
  }
  EXPECT_EQ(help_usage, usage);
  EXPECT_EQ(help_options, options);
}

// The manual's SYNOPSIS as text: ".B quorveld \-\-check" and ".RI [ CONFIG ]"
// make "quorveld --check [CONFIG]"; ".br" ends a line. Font macros that
// alternate (.RI, .BR) join their words without spaces.
std::vector<std::string> manual_synopsis() {
  std::ifstream in(QUORVELD_MANUAL);
  std::vector<std::string> synopsis(1);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(".SH")) {
      inside = line == ".SH SYNOPSIS";
      continue;
    }
    if (!inside) {
      continue;
    }
    if (line == ".br") {
      synopsis.emplace_back();
      continue;
    }
    std::size_t space = line.find(' ');
    std::string macro = line.substr(0, space);
    std::string words = space == std::string::npos ? "" : line.substr(space + 1);
    if (macro.size() == 3) {
      words.erase(std::remove(words.begin(), words.end(), ' '), words.end());
    }
    for (std::size_t at = words.find("\\-"); at != std::string::npos; at = words.find("\\-", at)) {
      words.erase(at, 1);
    }
    // Font changes inside a word: "[=\fIN\fP]".
    for (std::size_t at = words.find("\\f"); at != std::string::npos; at = words.find("\\f", at)) {
      words.erase(at, 3);
    }
    synopsis.back() += (synopsis.back().empty() ? "" : " ") + words;
  }
  return synopsis;
}

// The manual is the POSIX program's: it gives no Windows spelling (/?, -?).
TEST(Commands, ManualSynopsisGivesEachCommandOfTheTable) {
  std::vector<std::string> expected;
  std::vector<std::string_view> alone;
  for (const Command& command : commands()) {
    if (!command.alone) {
      expected.push_back(usage_line(command));
      continue;
    }
    for (std::string_view spelling : command.spellings) {
      // Windows's own: "/?", "/h", and "-?" beside them.
      if (!spelling.starts_with("/") && spelling != "-?") {
        alone.push_back(spelling);
      }
    }
  }
  expected.push_back(std::string(kProgramName) + " " + joined(alone, "|"));
  EXPECT_EQ(manual_synopsis(), expected);
}

}  // namespace
}  // namespace quorveld
