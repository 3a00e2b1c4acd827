// The check's warnings that the mail feed may have stopped, under a fixed
// date: the last day moved nothing, the last run has no exit line, the last
// run is days old, --since keeps no run; each as the report gives it. And
// the program under faketime, whose clock is the one the check asks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/check.h"
#include "check/report_lines.h"
#include "support/config_file.h"
#include "support/example.h"
#include "support/program.h"
#include "support/sanitizer.h"
#include "testing/memory_file_system.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

std::string night(const std::string& date, int inbound, bool exits = true,
                  const std::string& begun = "03:15:02") {
  return "+ " + begun + "  Begin Alexi/Mail 2.10, " + date + " (nightly)\r\n" +
         "  03:15:11  Total inbound messages processed: " + std::to_string(inbound) + "\r\n" +
         (exits ? "+ 03:15:17  Exiting with errorlevel 0\r\n" : "");
}

// The report's warnings, each as one line.
std::vector<std::string> warnings_of(const std::string& log, std::optional<Since> since,
                                     std::optional<CalendarDate> today) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", config_file());
  files.add_file("MAIL.LOG", log);
  CheckOutcome outcome = check_configuration(files, {}, false, "/bbs", since, today);
  std::vector<std::string> warnings;
  for (const std::string& line : report_lines(outcome.report)) {
    if (line.starts_with("warning: ")) {
      warnings.push_back(line);
    }
  }
  return warnings;
}

const std::string kMovedNothing =
    "warning: value 2, line 7: the log's last day, \"22Dec26\", moved no message: its 1 run "
    "counted 0 of every total. Fix: if mail comes every night, look at the mail processor's "
    "inbound folder and at the mailer that fetches the mail from the uplink (its log of that "
    "night).";
const std::string kNoExit =
    "warning: value 2, line 7: the log's last run, begun \"22Dec26\" at \"03:15:02\", has no exit "
    "line (\" Exiting with errorlevel \"): the mail processor stopped in the middle of it, or is "
    "running now. Fix: look at the end of the log for what it did last, and at whether the "
    "board's event kills it; once it has ended, check again.";
const std::string kThreeDaysOld =
    "warning: value 2, line 7: the log's last run is of \"22Dec26\", 3 days before today "
    "(2026-12-25): the mail processor may have stopped running. Fix: look at the board's "
    "nightly event that starts it, and at whether it still writes its log to \"MAIL.LOG\".";

TEST(FeedFindings, SayWhereTheMailMayHaveStoppedAndWhatToLookAt) {
  struct Case {
    const char* name;
    std::string log;
    const char* today;  // empty: unknown
    std::vector<std::string> warnings;
  };
  const std::string two = night("21Dec26", 142);
  const Case cases[] = {
      {"mail last night", two + night("22Dec26", 97), "2026-12-23", {}},
      {"two days ago is no news", two + night("22Dec26", 97), "2026-12-24", {}},
      {"three days ago", two + night("22Dec26", 97), "2026-12-25", {kThreeDaysOld}},
      {"no clock", two + night("22Dec26", 97), "", {}},
      {"a day that moved nothing", two + night("22Dec26", 0), "2026-12-23", {kMovedNothing}},
      {"only the last day counts", night("21Dec26", 0) + night("22Dec26", 9), "2026-12-23", {}},
      {"a run that did not end", two + night("22Dec26", 97, false), "2026-12-23", {kNoExit}},
      // The run named is the one without an exit line, not the day's first.
      {"the day's second run did not end",
       two + night("22Dec26", 97) + night("22Dec26", 5, false, "15:40:00"),
       "2026-12-23",
       {"warning: value 2, line 7: the log's last run, begun \"22Dec26\" at \"15:40:00\", has no "
        "exit line (\" Exiting with errorlevel \"): the mail processor stopped in the middle of "
        "it, or is running now. Fix: look at the end of the log for what it did last, and at "
        "whether the board's event kills it; once it has ended, check again."}},
      {"all three",
       two + night("22Dec26", 0, false),
       "2026-12-25",
       {kMovedNothing, kNoExit, kThreeDaysOld}},
  };
  for (const Case& c : cases) {
    std::optional<CalendarDate> today;
    if (*c.today != '\0') {
      today = read_iso_date(c.today);
    }
    EXPECT_EQ(warnings_of(c.log, std::nullopt, today), c.warnings) << c.name;
  }
}

TEST(FeedFindings, SinceThatKeepsNoRunIsSaidInPlaceOfThePeriodsWidth) {
  const std::string log = night("21Dec26", 142) + night("22Dec26", 97);
  EXPECT_EQ(warnings_of(log, read_since("2027-01-01"), read_iso_date("2026-12-23")),
            std::vector<std::string>{
                "warning: value 2, line 7: no run of the log is of 2027-01-01 or later, so with "
                "that --since the bulletins would count nothing and show no period. Fix: give "
                "--since an earlier date, or look at the dates of the log's begin lines."});
  // The last day is the last that --since keeps.
  EXPECT_EQ(
      warnings_of(log + night("XXXXXXX", 0), read_since("21Dec26"), read_iso_date("2026-12-23")),
      std::vector<std::string>{});
}

// Where SOURCE_DATE_EPOCH is set, as the tests set it (support/system.h),
// it is the check's now.
TEST(FeedFindings, TodayIsSourceDateEpochWhereItIsSet) {
  ScratchFolder folder;
  copy_example(folder);
  // 1798200000 is 25 December 2026 in UTC, 1798500000 the 28th.
  EXPECT_EQ(run_program(folder, {"--check"}, "SOURCE_DATE_EPOCH=1798200000").exit_code, 0);
  ProgramResult late = run_program(folder, {"--check"}, "SOURCE_DATE_EPOCH=1798500000");
  EXPECT_EQ(late.exit_code, 1);
  EXPECT_NE(as_one_line(late.output).find("4 days before today (2026-12-28)"), std::string::npos)
      << late.output;
}

// Else the system's clock, in the time zone of the machine.
TEST(FeedFindings, TodayIsTheSystemClocksElse) {
  std::string library;
  for (const char* folder : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu"}) {
    std::string path = std::string(folder) + "/faketime/libfaketime.so.1";
    if (std::filesystem::exists(path)) {
      library = path;
    }
  }
  if (library.empty() || std::string(QUORVELD_EMULATOR).size() > 0 || kUnderSanitizer) {
    GTEST_SKIP() << "needs libfaketime (Debian package faketime) and a native build without "
                    "AddressSanitizer, which must be loaded before it";
  }
  ScratchFolder folder;
  copy_example(folder);
  auto check_on = [&](const std::string& date) {
    return run_program(folder, {"--check"},
                       "SOURCE_DATE_EPOCH= LD_PRELOAD=" + library +
                           " FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME='@" + date + " 12:00:00'");
  };
  ProgramResult recent = check_on("2026-12-26");
  EXPECT_EQ(recent.exit_code, 0) << recent.output;
  ProgramResult stale = check_on("2027-01-05");
  EXPECT_EQ(stale.exit_code, 1) << stale.output;
  EXPECT_NE(as_one_line(stale.output)
                .find("the log's last run is of \"24Dec26\", 12 days before today (2027-01-05)"),
            std::string::npos)
      << stale.output;
}

}  // namespace
}  // namespace quorveld
