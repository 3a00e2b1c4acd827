// The real program, run as a sysop's batch job runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "support/config_file.h"
#include "support/example.h"
#include "support/failure_cases.h"
#include "support/fault_fixtures.h"
#include "support/program.h"
#include "support/screens.h"
#include "support/system.h"
#include "system/command_line.h"
#include "testing/test_logs.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only
using Names = std::vector<std::string>;

// Each test fills its own scratch folder, starts the built program there through run_program, and
// then compares the exit code, both output streams and the files left in the folder. Two tests are
// driven by tables: one walks the shared failure cases, the other a list of command lines that it
// extends according to the platform. Inputs must be in place before the run, and last night's
// bulletins are laid down first wherever a test has to show that a file was left alone. The tests
// share only constant data, so their order does not matter.
const std::string& kLog = testing_support::kEchomailNight;

TEST(Program, RunsTheBundledExample) {
  ScratchFolder folder;
  copy_example(folder);
  ProgramResult result = run_program(folder, {"QUORVELD.CFG"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, closing_screen());
  // The whole list is compared, so a missing bulletin and an unexpected extra file both fail here,
  // and the expected names must stand in the order names() returns them.
  EXPECT_EQ(folder.names(),
            (Names{"MAIL.LOG", "MAILSTAT.ANS", "MAILSTAT.ASC", "MAILSTAT.RIP", "QUORVELD.CFG"}));
  // The bulletins as they were checked by eye (rendered at 80 columns) when
  // they were recorded.
  for (const char* name : {"MAILSTAT.ANS", "MAILSTAT.ASC", "MAILSTAT.RIP"}) {
    // Binary mode keeps CR LF pairs as they are, since the bulletins are compared byte for byte.
    std::ifstream golden(std::string(QUORVELD_GOLDEN) + "/" + name, std::ios::binary);
    std::stringstream expected;
    // If the golden file cannot be opened, nothing is inserted and the expected text stays empty,
    // so any bulletin with content then fails the comparison.
    expected << golden.rdbuf();
    EXPECT_EQ(folder.get(name), expected.str()) << name;
  }
}

// The example board's own screens (examples/templates/), run as a sysop
// runs them: in a copy of the examples folder. Each bulletin is its template
// filled and nothing more, byte for byte as recorded when its picture was
// checked by eye (docs/templates/).
TEST(Program, RunsTheExampleTemplates) {
  ScratchFolder folder;
  copy_example(folder);
  std::filesystem::copy(std::filesystem::path(QUORVELD_EXAMPLES) / "templates",
                        std::filesystem::path(folder.path()) / "templates");
  ProgramResult result = run_program(folder, {"templates/QUORVELD.CFG"});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.output, closing_screen());
  for (const char* name :
       {"MAILSTAT.ANS", "MAILSTAT.ASC", "MAILSTAT.RIP", "MAILNITE.ANS", "MAILNITE.ASC"}) {
    std::ifstream golden(std::string(QUORVELD_GOLDEN) + "/templates/" + name, std::ios::binary);
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_FALSE(expected.str().empty()) << name;
    EXPECT_EQ(folder.get(name), expected.str()) << name;
  }
}

TEST(Program, WritesOnlyTheRipBulletinWhenOnlyThatIsOn) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({{kAnsiPathValue, "NONE"}, {kAsciiPathValue, "NONE"}}));
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = run_program(folder);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, closing_screen());
  EXPECT_EQ(folder.names(), (Names{"MAIL.LOG", "OUT.RIP", "QUORVELD.CFG"}));
  // Only the opening bytes are checked; the complete RIP content is compared in the golden-file
  // test above.
  EXPECT_TRUE(folder.get("OUT.RIP").starts_with("!|1K|*|w0010271610|W00|=00000001|S0101|"));
}

TEST(Program, FindsTheDefaultConfigurationWithNoneOrTwoArguments) {
  // Neither a.cfg nor b.cfg is put in the folder, so the run with two arguments can succeed only
  // by reading QUORVELD.CFG, just as the run with none does.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"a.cfg", "b.cfg"}}) {
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file({{kRipPathValue, "NONE"}}));
    folder.put("MAIL.LOG", kLog);
    EXPECT_EQ(run_program(folder, arguments).exit_code, 0) << arguments.size() << " arguments";
    EXPECT_EQ(folder.names(), (Names{"MAIL.LOG", "OUT.ANS", "OUT.ASC", "QUORVELD.CFG"}));
  }
}

// Looks for a configuration value that is exactly /dev/full; a longer path containing it does not
// count. The caller combines the answer with full_device(), so such a case is skipped only where
// the system lacks the device.
bool needs_full_device(const FailureCase& c) {
  for (const auto& [line, value] : c.config) {
    if (value == "/dev/full") {
      return true;
    }
  }
  return false;
}

// Every case starts from the same log and the same set of last night's files, and differs in its
// configuration, arguments and one arranged obstacle. Messages carry c.name because a failed
// EXPECT does not stop the loop.
TEST(Program, EveryFailureEndsAsTheSysopExpects) {
  for (const FailureCase& c : kFailureCases) {
    if (c.in_memory_only) {
      continue;
    }
    if (needs_full_device(c) && full_device().empty()) {
      // A printed line and continue are used because GTEST_SKIP would return from the whole test
      // and drop the remaining cases.
      std::printf("[ SKIPPED  ] %s: this system has no device that is always full\n", c.name);
      continue;
    }
    // Stays empty for cases without a size limit. An empty result from file_size_limit means the
    // limit is unavailable, which is why it is tested only inside this branch.
    std::string limits;
    if (c.arrange == Arrange::kFileSizeLimit) {
      limits = file_size_limit(1);
      if (limits.empty()) {
        std::printf("[ SKIPPED  ] %s: this system has no file-size limit\n", c.name);
        continue;
      }
    }
    ScratchFolder folder;
    if (c.arrange != Arrange::kNoConfig) {
      folder.put("QUORVELD.CFG", config_file(c.config));
    }
    folder.put("MAIL.LOG", kLog);
    for (const auto& [name, bytes] : kLastNight) {
      folder.put(name, bytes);
    }
    if (c.arrange == Arrange::kFolderCFGDIR) {
      std::filesystem::create_directory(folder.path("CFGDIR"));
    }
    // Declared outside the branch so that the hold on OUT.ASC lasts through the run. It is taken
    // after last night's files are written, because OUT.ASC has to be in place first.
    std::unique_ptr<HeldFile> holder;
    if (c.arrange == Arrange::kAsciiLocked) {
      holder = std::make_unique<HeldFile>(folder.path("OUT.ASC"));
      ASSERT_TRUE(holder->held()) << c.name;
    }
    ProgramResult result = run_program(folder, c.arguments, limits);
    // Lets go of OUT.ASC before the checks below read the folder.
    holder.reset();
    EXPECT_EQ(result.exit_code, 1) << c.name;
    // Without a message row the map stays empty and the ordinary closing screen is expected even
    // though the exit code is 1; otherwise row 8 carries the message.
    std::map<int, std::string> extra;
    if (!c.message_row.empty()) {
      extra[8] = c.message_row;
    }
    EXPECT_EQ(result.output, closing_screen(extra)) << c.name;
    EXPECT_TRUE(same_error_line(c.error_line, result.errors))
        << c.name << "\n  expected: " << c.error_line << "  actual: " << result.errors;
    for (const auto& [name, bytes] : kLastNight) {
      bool rewritten = std::find(c.rewritten.begin(), c.rewritten.end(), name) != c.rewritten.end();
      // This works in both directions: a name listed in c.rewritten must differ from last night's
      // bytes, and any other must equal them. With OUT.ANS listed, rewritten is true, so finding
      // the old bytes still there fails.
      EXPECT_EQ(folder.get(name) == bytes, !rewritten) << c.name << ": " << name;
    }
    EXPECT_EQ(folder.get("MAIL.LOG"), kLog) << c.name;
    for (const std::string& absent : c.absent) {
      EXPECT_FALSE(folder.exists(absent)) << c.name << ": " << absent;
    }
    EXPECT_EQ(staged_files_in(folder), std::vector<std::string>{}) << c.name;
    if (c.arrange != Arrange::kNoConfig) {
      EXPECT_EQ(folder.get("QUORVELD.CFG"), config_file(c.config)) << c.name;
    }
  }
}

// A --since after the log's last run leaves nothing to count: the run fails
// rather than give the callers bulletins of zeros with an empty period. A
// log with no run at all (rotated empty, or the wrong file) gets the
// bulletins it asks for, with a note, which --quiet does not hold back.
TEST(Program, ARunThatCountsNoRunSaysSo) {
  struct Row {
    const char* name;
    std::string log;
    std::vector<std::string> arguments;
    int exit_code;
    std::string output;  // standard output
    std::string errors;
  };
  const std::string no_begin =
      "quorveld: MAIL.LOG: the log holds no begin line (\"  Begin Alexi/Mail \"), so the "
      "bulletins show no period\n";
  const Row rows[] = {
      {"--since after the last run",
       kLog,
       {"--since", "2027-01-01"},
       1,
       closing_screen({{8, message_at(13,
                                      "Error Reading MAIL.LOG file for Input ...... "
                                      "Aborting!")}}),
       "quorveld: MAIL.LOG: nothing to count: no run of the log is of 2027-01-01 or later\n"},
      {"a log of counts alone",
       "  03:15:11  Netmail imported: 4\r\n",
       {},
       0,
       closing_screen(),
       no_begin},
      {"an empty log, --quiet", "", {"--quiet"}, 0, "", no_begin},
  };
  for (const Row& row : rows) {
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file());
    folder.put("MAIL.LOG", row.log);
    put_last_night(folder);
    ProgramResult result = run_program(folder, row.arguments);
    EXPECT_EQ(result.exit_code, row.exit_code) << row.name;
    EXPECT_EQ(result.output, row.output) << row.name;
    EXPECT_EQ(result.errors, row.errors) << row.name;
    if (row.exit_code == 0) {
      EXPECT_EQ(netmail_imported(folder.get("OUT.ASC")), row.log.empty() ? 0 : 4) << row.name;
    } else {
      expect_last_night(folder, row.name);
    }
  }
}

// An unquoted path with a space comes as several arguments; the run and the
// check read QUORVELD.CFG all the same, as DOS did, and say so on standard
// error, where a batch job's log shows it.
TEST(Program, WithSeveralArgumentsSaysItReadsTheDefault) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  const std::string said =
      "quorveld: 3 arguments given; a path with spaces needs quotes; reading QUORVELD.CFG\n";
  // One path, C:\BBS\My Text\Q 1.CFG, split at its two spaces into three arguments.
  ProgramResult run = run_program(folder, {"C:\\BBS\\My", "Text\\Q", "1.CFG"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.errors, said);
  EXPECT_EQ(run.output, closing_screen());
  EXPECT_TRUE(folder.exists("OUT.ASC"));
  // Four strings are passed here, yet the same message with "3 arguments" is expected: --check is
  // not counted.
  ProgramResult check = run_program(folder, {"--check", "C:\\BBS\\My", "Text\\Q", "1.CFG"});
  EXPECT_EQ(check.exit_code, 0) << check.output;
  EXPECT_EQ(check.errors, said);
  EXPECT_NE(check.output.find("Configuration QUORVELD.CFG:"), std::string::npos) << check.output;
  // A single argument must bring no warning.
  EXPECT_EQ(run_program(folder, {"QUORVELD.CFG"}).errors, "");
}

// An argument written as an option that is not one ends with the usage on
// standard error and exit code 2, before anything is opened: no bulletin is
// written, however close the mistake comes to a real command line. On
// Windows the options have their Windows spellings too, in any case.
TEST(Program, AMistypedOptionNeverRuns) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string error;        // the first line on standard error
    std::string output = "";  // how standard output starts
    bool any_reason = false;  // the error's reason is the machine's, so only its start is fixed
  };
  const std::string usage = "Usage: quorveld [--quiet] [--since DATE] [--until DATE] [CONFIG]\n";
  std::vector<Case> cases = {
      {{"-check", "QUORVELD.CFG"}, 2, "quorveld: -check: no such option"},
      {{"--check", "-x"}, 2, "quorveld: -x: no such option"},
      {{"--preview", "-out", "QUORVELD.CFG"},
       2,
       "quorveld: --preview -out: give the folder to draw into (a name that begins with - as "
       "./-out)"},
      {{"QUORVELD.CFG", "-check"}, 2, "quorveld: -check: no such option"},
      {{"QUORVELD.CFG", "--check"}, 0, "", "QUORVELD 1.60 check of QUORVELD.CFG\n"},
      // After "--" an argument is a path, whatever it begins with.
      {{"--days", "--", "-x"}, 1, "quorveld: -x: cannot open for reading: ", "", true},
      {{"--help", "QUORVELD.CFG"}, 2, "quorveld: --help takes no other argument"},
      {{"--version", "--version"}, 2, "quorveld: --version takes no other argument"},
      {{"-"}, 2, "quorveld: -: no such option"},
  };
  if (is_option_like("/check")) {
    const std::vector<Case> windows = {
        {{"/CHECK", "quorveld.cfg"}, 0, "", "QUORVELD 1.60 check of quorveld.cfg\n"},
        {{"/check"}, 0, "", "QUORVELD 1.60 check of QUORVELD.CFG\n"},
        {{"--CHECK"}, 0, "", "QUORVELD 1.60 check of QUORVELD.CFG\n"},
        {{"/?"}, 0, "", usage},
        {{"/h"}, 0, "", usage},
        {{"/H"}, 0, "", usage},
        {{"-?"}, 0, "", usage},
        {{"/x", "QUORVELD.CFG"}, 2, "quorveld: /x: no such option"},
        {{"/check", "/x"}, 2, "quorveld: /x: no such option"},
        {{"/preview", "C:\\BBS\\PREVIEW", "/?"}, 2, "quorveld: /? takes no other argument"},
        {{"quorveld.cfg", "/Check", "--since=21Dec26"},
         0,
         "",
         "QUORVELD 1.60 check of quorveld.cfg\n"},
        {{"/check=yes"}, 2, "quorveld: /check=yes: /check takes no value"},
        {{"/check", "/preview", "out"},
         2,
         "quorveld: /check and /preview: give one command at a time"},
    };
    cases.insert(cases.end(), windows.begin(), windows.end());
  } else {
    cases.push_back({{"--CHECK"}, 2, "quorveld: --CHECK: no such option"});
    // Here a slash starts a path, and what the machine has at /check (nothing, or a
    // folder of its own) decides the reason.
    cases.push_back({{"/check"}, 1, "quorveld: /check: cannot open for reading: ", "", true});
  }
  for (const Case& c : cases) {
    std::string what = c.arguments.front() + " ... (" + std::to_string(c.arguments.size()) + ")";
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file());
    folder.put("MAIL.LOG", kLog);
    put_last_night(folder);
    const Names before = folder.names();
    ProgramResult result = run_program(folder, c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code) << what << "\n" << result.errors;
    const std::string first_error = result.errors.substr(0, result.errors.find('\n'));
    if (c.any_reason)
      EXPECT_TRUE(first_error.starts_with(c.error)) << what << "\n" << first_error;
    else
      EXPECT_EQ(first_error, c.error) << what;
    if (c.exit_code == 2) {
      EXPECT_NE(result.errors.find("\n" + usage), std::string::npos) << what << result.errors;
      EXPECT_EQ(result.output, "") << what;
    } else {
      EXPECT_TRUE(result.output.starts_with(c.output)) << what << "\n" << result.output;
    }
    EXPECT_EQ(folder.names(), before) << what;
    expect_last_night(folder, what);
  }
}

TEST(Program, AnswersHelpAndVersion) {
  ScratchFolder folder;
  ProgramResult version = run_program(folder, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "QUORVELD 1.60\n");
  for (const char* help : {"-h", "--help"}) {
    ProgramResult usage = run_program(folder, {help});
    EXPECT_EQ(usage.exit_code, 0) << help;
    EXPECT_TRUE(usage.output.starts_with(
        "Usage: quorveld [--quiet] [--since DATE] [--until DATE] [CONFIG]\n"))
        << usage.output;
  }
  EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace quorveld
