// The real program against the faults a sysop's machine can throw at it, on
// every system (what only one system can arrange is in faults_posix_test.cc
// and faults_windows_test.cc): bulletins that name the files the run reads,
// two runs at once, a caller reading a bulletin while it is replaced, a
// closed standard output, a log that grows or comes through a pipe, and a
// path too long for its row.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "support/config_file.h"
#include "support/fault_fixtures.h"
#include "support/program.h"
#include "support/screens.h"
#include "support/system.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

// Every way of naming the log or the configuration as a bulletin is refused
// before anything is written, and both stay byte for byte as they were.
// Windows names are not case-sensitive, and both slashes separate folders
// there; symbolic links are for the systems that let a sysop make them.
TEST(Faults, ABulletinNeverReplacesTheLogOrTheConfiguration) {
  enum class Needs { kNothing, kWindowsNames, kSymbolicLinks };
  struct Case {
    const char* name;
    const char* bulletin;  // the path given as the ASCII bulletin
    const char* refusal;   // the reason on standard error
    Needs needs;
  };
  const Case cases[] = {
      {"the log", "MAIL.LOG", "it is the log MAIL.LOG", Needs::kNothing},
      {"the log with ./", "./MAIL.LOG", "it is the log MAIL.LOG", Needs::kNothing},
      {"the log with .\\", ".\\MAIL.LOG", "it is the log MAIL.LOG", Needs::kWindowsNames},
      {"the log in other letters", "mail.log", "it is the log MAIL.LOG", Needs::kWindowsNames},
      {"a symbolic link to the log", "SOFT.LOG", "it is the log MAIL.LOG", Needs::kSymbolicLinks},
      {"a hard link to the log", "HARD.LOG", "it is the log MAIL.LOG", Needs::kNothing},
      {"the configuration", "QUORVELD.CFG", "it is the configuration file QUORVELD.CFG",
       Needs::kNothing},
      {"the configuration with ./", "./QUORVELD.CFG", "it is the configuration file QUORVELD.CFG",
       Needs::kNothing},
      {"a symbolic link to the configuration", "SOFT.CFG",
       "it is the configuration file QUORVELD.CFG", Needs::kSymbolicLinks},
      {"a hard link to the configuration", "HARD.CFG", "it is the configuration file QUORVELD.CFG",
       Needs::kNothing},
  };
  for (const Case& c : cases) {
    if (c.needs == Needs::kWindowsNames && !windows_names()) {
      continue;
    }
    ScratchFolder folder;
    const std::string config = config_file({{kAsciiPathValue, c.bulletin}});
    folder.put("QUORVELD.CFG", config);
    folder.put("MAIL.LOG", kLog);
    put_last_night(folder);
    ASSERT_TRUE(make_hard_link(folder.path("HARD.LOG"), folder.path("MAIL.LOG")));
    ASSERT_TRUE(make_hard_link(folder.path("HARD.CFG"), folder.path("QUORVELD.CFG")));
    if (c.needs == Needs::kSymbolicLinks &&
        (!make_symbolic_link(folder.path("SOFT.LOG"), "MAIL.LOG") ||
         !make_symbolic_link(folder.path("SOFT.CFG"), "QUORVELD.CFG"))) {
      std::printf("[ SKIPPED  ] %s: no symbolic links here\n", c.name);
      continue;
    }
    ProgramResult result = run_program(folder);
    EXPECT_EQ(result.exit_code, 1) << c.name;
    EXPECT_EQ(result.errors, "quorveld: " + std::string(c.bulletin) +
                                 ": cannot open for writing: " + c.refusal + "\n")
        << c.name;
    EXPECT_EQ(folder.get("MAIL.LOG"), kLog) << c.name;
    EXPECT_EQ(folder.get("QUORVELD.CFG"), config) << c.name;
    expect_last_night(folder, c.name);
  }
}

// Two runs at once on the same bulletins, with different titles, with last
// night's bulletins or none yet: afterwards the three bulletins are one
// run's, or last night's, each whole and never a mix of the two runs. The
// later run fails to open a bulletin, or its folder, that the earlier one
// holds.
TEST(Faults, TwoRunsAtOnceNeverLeaveAnEmptyOrMixedBulletin) {
  ScratchFolder folder;
  folder.put("MAIL.LOG", kLog);
  folder.put("A.CFG", config_file({{kTitle1Value, "Run A"}}));
  folder.put("B.CFG", config_file({{kTitle1Value, "Run B"}}));
  using Set = std::map<std::string, std::string>;
  std::map<std::string, Set> sets;
  for (const char* config : {"A.CFG", "B.CFG"}) {
    ASSERT_EQ(run_program(folder, {config}).exit_code, 0);
    for (const auto& [name, bytes] : kLastNight) {
      sets[config][name] = folder.get(name);
    }
  }
  sets["last night"] = kLastNight;
  sets["none yet"] = {};
  for (int round = 0; round < 40; ++round) {
    const bool none_yet = round % 2 == 1;
    put_last_night(folder);
    for (const auto& [name, bytes] : kLastNight) {
      if (none_yet) {
        std::filesystem::remove(folder.path(name));
      }
    }
    std::thread other([&] { run_program(folder, {"B.CFG"}); });
    run_program(folder, {"A.CFG"});
    other.join();
    Set now;
    for (const auto& [name, bytes] : kLastNight) {
      if (folder.exists(name)) {
        now[name] = folder.get(name);
      }
    }
    bool one_runs = now == sets["A.CFG"] || now == sets["B.CFG"] ||
                    now == sets[none_yet ? "none yet" : "last night"];
    EXPECT_TRUE(one_runs) << "round " << round << (none_yet ? ", no bulletins yet" : "");
    EXPECT_EQ(staged_files_in(folder), std::vector<std::string>{}) << "round " << round;
  }
}

// A caller's door reads the ANSI bulletin over and over while the nightly
// runs replace it, by turns with a longer and a shorter one: every read that
// succeeds is one whole bulletin or the other, never the new start with the
// old tail. (On Windows a read while a run holds the bulletin is refused,
// which is no torn read.)
TEST(Faults, ACallerReadingABulletinNeverSeesATornOne) {
  ScratchFolder folder;
  folder.put("MAIL.LOG", kLog);
  folder.put("LONG.CFG", config_file({{kTopTextValue, std::string(70, 'T')},
                                      {kBottomTextValue, std::string(70, 'B')}}));
  folder.put("SHORT.CFG", config_file());
  std::set<std::string> whole;
  for (const char* config : {"LONG.CFG", "SHORT.CFG"}) {
    ASSERT_EQ(run_program(folder, {config}).exit_code, 0) << config;
    whole.insert(folder.get("OUT.ANS"));
  }
  ASSERT_EQ(whole.size(), 2u);
  std::atomic<bool> done = false;
  std::atomic<int> reads = 0, torn = 0;
  std::thread caller([&] {
    while (!done) {
      std::string seen = read_whole_file(folder.path("OUT.ANS"));
      if (!seen.empty()) {
        ++reads;
        torn += whole.count(seen) == 0 ? 1 : 0;
      }
    }
  });
  for (int pair = 0; pair < 25; ++pair) {
    run_program(folder, {"LONG.CFG"});
    run_program(folder, {"SHORT.CFG"});
  }
  done = true;
  caller.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

TEST(Faults, AClosedPipeOnStandardOutputDoesNotChangeTheExitCode) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = run_program_with_output_closed(folder);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.errors, "") << "a reader that went away is no failure of a run";
  EXPECT_EQ(netmail_imported(folder.get("OUT.ASC")), 4);
}

TEST(Faults, APathTooLongForItsRowRunsOnAndIsPartlyWiped) {
  ScratchFolder folder;
  const std::string path =
      std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(108, 'c');
  ASSERT_EQ(path.size(), 310u);
  ProgramResult result = run_program(folder, {path});
  EXPECT_EQ(result.exit_code, 1);
  // 356 characters from column 1 of row 8; the shut-down clears row 9 and
  // writes the closing notice over rows 9 and 10.
  const std::string message = "Error Opening " + path + " file for Input ...... Aborting!";
  ASSERT_EQ(message.size(), 356u);
  EXPECT_EQ(result.output,
            closing_screen({{8, message.substr(0, 80)},
                            {10, kClosingSecondLine + message.substr(160 + 47, 80 - 47)},
                            {11, message.substr(240, 80)},
                            {12, message.substr(320)}}));
}

TEST(Faults, ALogThatGrowsWhileItIsReadIsReadToTheEndTheScanMeets) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  const std::string line = "  03:15:11  Netmail imported: 1\r\n";
  std::string log;
  const long long initial = 200000;
  for (long long i = 0; i < initial; ++i) {
    log += line;
  }
  folder.put("MAIL.LOG", log);

  std::atomic<bool> done = false;
  std::atomic<long long> appended = 0;
  std::thread writer([&] {
    Appender mail_processor(folder.path("MAIL.LOG"));
    while (!done && appended < 2000000) {
      if (mail_processor.append(line)) {
        ++appended;
      }
    }
  });
  ProgramResult result = run_program(folder);
  done = true;
  writer.join();
  EXPECT_EQ(result.exit_code, 0);
  long long total = netmail_imported(folder.get("OUT.ASC"));
  EXPECT_GE(total, initial);
  EXPECT_LE(total, initial + appended);
}

TEST(Faults, ALogFedThroughAPipeIsReadToItsEnd) {
  ScratchFolder folder;
  LogPipe pipe;
  ASSERT_TRUE(pipe.created());
  folder.put("QUORVELD.CFG", config_file({{kLogPathValue, pipe.path()}}));
  std::thread feeder([&] {
    if (!pipe.wait_for_reader()) {
      return;
    }
    for (int run = 0; run < 50; ++run) {
      pipe.write(std::string_view(kLog).substr(0, kLog.size() / 2));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      pipe.write(std::string_view(kLog).substr(kLog.size() / 2));
    }
    pipe.close();
  });
  ProgramResult result = run_program(folder);
  feeder.join();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, closing_screen());
  EXPECT_EQ(netmail_imported(folder.get("OUT.ASC")), 50 * 4);
}

}  // namespace
}  // namespace quorveld
