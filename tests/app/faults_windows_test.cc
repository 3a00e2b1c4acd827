// The real program on Windows against the faults a sysop's machine can throw
// at it, as tests/run/faults_test.cc does on POSIX: bulletins that name the
// files the run reads, two runs at once, a closed standard output, a log
// that grows or comes through a pipe, and a path too long for its row.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "support/config_file.h"
#include "support/fault_fixtures.h"
#include "support/program.h"
#include "support/screens.h"
#include "support/windows_files.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

// Every way of naming the log or the configuration as a bulletin is refused
// before anything is written, and both stay byte for byte as they were.
// Windows names are not case-sensitive, and both slashes separate folders.
TEST(FaultsOnWindows, ABulletinNeverReplacesTheLogOrTheConfiguration) {
  struct Case {
    const char* name;
    const char* bulletin;  // the path given as the ASCII bulletin
    const char* refusal;   // the reason on standard error
  };
  const Case cases[] = {
      {"the log", "MAIL.LOG", "it is the log MAIL.LOG"},
      {"the log with .\\", ".\\MAIL.LOG", "it is the log MAIL.LOG"},
      {"the log in other letters", "mail.log", "it is the log MAIL.LOG"},
      {"a hard link to the log", "HARD.LOG", "it is the log MAIL.LOG"},
      {"the configuration", "QUORVELD.CFG", "it is the configuration file QUORVELD.CFG"},
      {"the configuration with ./", "./QUORVELD.CFG", "it is the configuration file QUORVELD.CFG"},
      {"a hard link to the configuration", "HARD.CFG", "it is the configuration file QUORVELD.CFG"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    const std::string config = config_file({{kAsciiPathValue, c.bulletin}});
    folder.put("QUORVELD.CFG", config);
    folder.put("MAIL.LOG", kLog);
    put_last_night(folder);
    for (const auto& [link, target] :
         {std::pair{"HARD.LOG", "MAIL.LOG"}, std::pair{"HARD.CFG", "QUORVELD.CFG"}}) {
      ASSERT_TRUE(::CreateHardLinkW(oem_to_wide(folder.path(link)).c_str(),
                                    oem_to_wide(folder.path(target)).c_str(), nullptr))
          << link;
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

TEST(FaultsOnWindows, ASymbolicLinkToTheLogIsRefusedToo) {
  GTEST_SKIP() << "symbolic links on Windows need a privilege a sysop's account rarely has; "
                  "hard links and other spellings are covered above";
}

TEST(FaultsOnWindows, AReadErrorInTheLogLeavesLastNightsBulletins) {
  GTEST_SKIP() << "Windows has no pseudo-terminal to hang up half-way through a read; "
                  "a named pipe whose writer goes is the end of the log, not an error";
}

TEST(FaultsOnWindows, AFullDiskLeavesEvenTheBulletinBeingWrittenAsItWas) {
  GTEST_SKIP() << "a Windows program cannot make and mount a small disk; "
                  "the POSIX build runs this case";
}

// Two runs at once on the same bulletins, with different titles: every
// bulletin afterwards is whole, one run's or the other's or last night's.
// With share mode 0 the later run fails to open a bulletin the earlier one
// holds.
TEST(FaultsOnWindows, TwoRunsAtOnceNeverLeaveAnEmptyOrMixedBulletin) {
  ScratchFolder folder;
  folder.put("MAIL.LOG", kLog);
  folder.put("A.CFG", config_file({{kTitle1Value, "Run A"}}));
  folder.put("B.CFG", config_file({{kTitle1Value, "Run B"}}));
  std::map<std::string, std::set<std::string>> allowed;
  for (const char* config : {"A.CFG", "B.CFG"}) {
    ASSERT_EQ(run_program(folder, {config}).exit_code, 0);
    for (const auto& [name, bytes] : kLastNight) {
      allowed[name].insert(folder.get(name));
    }
  }
  for (const auto& [name, bytes] : kLastNight) {
    allowed[name].insert(bytes);
  }
  for (int round = 0; round < 25; ++round) {
    put_last_night(folder);
    std::thread other([&] { run_program(folder, {"B.CFG"}); });
    run_program(folder, {"A.CFG"});
    other.join();
    for (const auto& [name, bytes] : kLastNight) {
      EXPECT_EQ(allowed[name].count(folder.get(name)), 1u) << "round " << round << ": " << name;
    }
  }
}

TEST(FaultsOnWindows, AClosedPipeOnStandardOutputDoesNotChangeTheExitCode) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = run_program_with_output_closed(folder);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(netmail_imported(folder.get("OUT.ASC")), 4);
}

TEST(FaultsOnWindows, APathTooLongForItsRowRunsOnAndIsPartlyWiped) {
  ScratchFolder folder;
  const std::string path =
      std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(108, 'c');
  ASSERT_EQ(path.size(), 310u);
  ProgramResult result = run_program(folder, {path});
  EXPECT_EQ(result.exit_code, 1);
  const std::string message = "Error Opening " + path + " file for Input ...... Aborting!";
  ASSERT_EQ(message.size(), 356u);
  EXPECT_EQ(result.output,
            closing_screen({{8, message.substr(0, 80)},
                            {10, kClosingSecondLine + message.substr(160 + 47, 80 - 47)},
                            {11, message.substr(240, 80)},
                            {12, message.substr(320)}}));
}

TEST(FaultsOnWindows, ALogThatGrowsWhileItIsReadIsReadToTheEndTheScanMeets) {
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

// A named pipe stands in for the FIFO of POSIX.
TEST(FaultsOnWindows, ALogFedThroughAPipeIsReadToItsEnd) {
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
