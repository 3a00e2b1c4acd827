// --days, --json, --since and --quiet as a sysop and a nightly job give
// them to the real program: on the bundled example (whose JSON is the
// manual's example), with mistakes on the command line, and for a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "input/totals.h"
#include "support/documented.h"
#include "support/example.h"
#include "support/json.h"
#include "support/program.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only
using Names = std::vector<std::string>;

const Names kExampleFiles = {"MAIL.LOG", "QUORVELD.CFG"};

// The example of the manual's JSON section, as roff's escapes stand for it.
std::string manual_json_example() {
  std::ifstream manual(QUORVELD_MANUAL);
  std::string example;
  bool section = false;
  bool inside = false;
  for (std::string line; std::getline(manual, line);) {
    section = section || line == ".SH JSON";
    if (section && line == ".EE") {
      break;
    }
    if (inside) {
      for (const auto& [escape, meant] : {std::pair{"\\-", "-"}, std::pair{"\\e", "\\"}}) {
        for (std::size_t at = line.find(escape); at != std::string::npos;
             at = line.find(escape, at + 1)) {
          line.replace(at, 2, meant);
        }
      }
      example += line + "\n";
    }
    inside = inside || (section && line == ".EX");
  }
  return example;
}

// The example of docs/days.md: the block after "On the bundled example:".
std::string documented_table() {
  return documented_block(std::string(QUORVELD_DOCS) + "/days.md", "On the bundled example:");
}

// The number on each total's row of an ASCII bulletin, by the total's name.
std::map<std::string, std::int64_t> bulletin_totals(const std::string& ascii) {
  std::map<std::string, std::int64_t> totals;
  for (const TotalKind& total : kTotals) {
    std::size_t label = ascii.find(std::string(total.label) + " ");
    std::size_t start = ascii.rfind(' ', label - 1) + 1;
    totals[std::string(total.name)] = std::stoll(ascii.substr(start, label - start));
  }
  return totals;
}

TEST(DaysProgram, ShowsTheBundledExampleAndWritesNothing) {
  ScratchFolder folder;
  copy_example(folder);
  ProgramResult table = run_program(folder, {"--days"});
  EXPECT_EQ(table.exit_code, 0) << table.errors;
  EXPECT_EQ(table.errors, "");
  EXPECT_EQ(table.output,
            "The 4 days in MAIL.LOG\n"
            "\n"
            "                Messages      Echomail      Netmail\n"
            "Date    Runs     in    out     in    out     in    out dumped First    Last\n"
            "21Dec26    1    142     61    131     58      4      3      7 03:15:02 03:15:17\n"
            "22Dec26    1     97     42     90     41      2      1      5 03:14:58 03:15:13\n"
            "23Dec26    1      0     12      0     12      0      0      0 03:15:07 03:15:22\n"
            "24Dec26    1    215     83    203     77      9      6      3 03:15:01 03:15:16\n"
            "------- ---- ------ ------ ------ ------ ------ ------ ------\n"
            "Total      4    454    198    424    188     15     10     15\n"
            "From 21Dec26 at 03:15:02 to 24Dec26 at 03:15:16\n");
  EXPECT_EQ(table.output, documented_table()) << "docs/days.md shows another table";
  ProgramResult example = run_program(folder, {"--json=1"});
  EXPECT_EQ(example.exit_code, 0) << example.errors;
  EXPECT_EQ(example.output, manual_json_example()) << "the manual's example is not what it prints";
  EXPECT_EQ(folder.names(), kExampleFiles);

  // The JSON's totals are the bulletins' of a run.
  ProgramResult json = run_program(folder, {"--json"});
  std::optional<Json> read = parse_json(json.output);
  ASSERT_TRUE(read) << json.output;
  ASSERT_EQ(run_program(folder, {"QUORVELD.CFG"}).exit_code, 0);
  for (const auto& [name, count] : bulletin_totals(folder.get("MAILSTAT.ASC"))) {
    EXPECT_EQ((*read)["totals"][name].number, count) << name;
  }
  EXPECT_EQ((*read)["days"].items.size(), 4u);
}

TEST(DaysProgram, CommandLineMistakesEndWithTheUsage) {
  struct Case {
    Names arguments;
    const char* error;
    bool no_date = false;  // the error goes on with kNoDate
  };
  const char* const kNoDate =
      ": give a date as the log writes it (21Dec26), as 2026-12-21, or a number of days up "
      "to 366 (7d for the last 7 days of the log)";
  const Case cases[] = {
      {{"--days=0"}, "--days=0: give a number of days from 1 to 366"},
      {{"--json=367"}, "--json=367: give a number of days from 1 to 366"},
      {{"--days=seven"}, "--days=seven: give a number of days from 1 to 366"},
      {{"--days", "--since"}, "--since: give the date to count from"},
      {{"--json", "--bogus"}, "--bogus: no such option"},
      {{"--check", "--quiet"}, "--quiet: no such option"},
      {{"--since", "32Dec26"}, "--since 32Dec26", true},
      {{"--check", "--since", "1w"}, "--since 1w", true},
      {{"--quiet", "--since", "-7d"}, "--since -7d", true},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    copy_example(folder);
    ProgramResult result = run_program(folder, c.arguments);
    std::string error = std::string(c.error) + (c.no_date ? kNoDate : "");
    EXPECT_EQ(result.exit_code, 2) << error;
    EXPECT_EQ(result.output, "") << error;
    EXPECT_TRUE(result.errors.starts_with("quorveld: " + error +
                                          "\nUsage: quorveld [--quiet] [--since DATE] [CONFIG]\n"))
        << result.errors;
    EXPECT_EQ(folder.names(), kExampleFiles) << error;
  }
}

TEST(DaysProgram, AQuietRunSaysOnlyWhyItFailed) {
  ScratchFolder folder;
  copy_example(folder);
  ProgramResult quiet = run_program(folder, {"--quiet", "QUORVELD.CFG"});
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.output, "");
  EXPECT_EQ(quiet.errors, "");
  EXPECT_TRUE(folder.exists("MAILSTAT.ASC"));

  std::filesystem::remove(folder.path("MAIL.LOG"));
  ProgramResult failed = run_program(folder, {"QUORVELD.CFG", "--quiet"});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(failed.output, "");
  // One line, in the system's words.
  EXPECT_TRUE(failed.errors.starts_with("quorveld: MAIL.LOG: cannot open for reading: "))
      << failed.errors;
  EXPECT_EQ(std::count(failed.errors.begin(), failed.errors.end(), '\n'), 1) << failed.errors;
}

// The bulletins count the runs from the date on, and their period row is
// those runs'.
TEST(DaysProgram, ARunSinceADateCountsItsRuns) {
  ScratchFolder folder;
  copy_example(folder);
  ProgramResult result = run_program(folder, {"--since", "23Dec26"});
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::string ascii = folder.get("MAILSTAT.ASC");
  EXPECT_NE(ascii.find("From 23Dec26 at 03:15:07 to 24Dec26 at 03:15:16"), std::string::npos)
      << ascii;
  std::map<std::string, std::int64_t> totals = bulletin_totals(ascii);
  EXPECT_EQ(totals["inbound"], 215);
  EXPECT_EQ(totals["outbound"], 95);
  ASSERT_EQ(run_program(folder, {"--since", "2d", "QUORVELD.CFG"}).exit_code, 0);
  EXPECT_EQ(folder.get("MAILSTAT.ASC"), ascii);
}

}  // namespace
}  // namespace quorveld
