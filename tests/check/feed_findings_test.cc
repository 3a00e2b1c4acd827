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
#include "support/system.h"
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

// The report's warnings and errors, each as one line.
std::vector<std::string> findings_of(const std::string& log, const DateRange& dates,
                                     std::optional<CalendarDate> today,
                                     const std::string& config = config_file()) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", config);
  files.add_file("MAIL.LOG", log);
  CheckOutcome outcome = check_configuration(files, {}, false, "/bbs", dates, today);
  std::vector<std::string> findings;
  for (const std::string& line : report_lines(outcome.report)) {
    if (line.starts_with("warning: ") || line.starts_with("error: ")) {
      findings.push_back(line);
    }
  }
  return findings;
}

// Fits a log whose last day is 22Dec26 with a single run, as the text names the day and counts its
// runs.
const std::string kMovedNothing =
    "warning: value 2, line 7: the log's last day, \"22Dec26\", moved no message: its 1 run "
    "counted 0 of every total. Fix: if mail comes every night, look at the mail processor's "
    "inbound folder and at the mailer that fetches the mail from the uplink (its log of that "
    "night).";
// The time in it is the one night writes into every begin line, so the two must change together.
const std::string kNoExit =
    "warning: value 2, line 7: the log's last run, begun \"22Dec26\" at \"03:15:02\", has no exit "
    "line (\" Exiting with errorlevel \"): the mail processor stopped in the middle of it, or is "
    "running now. Fix: look at the end of the log for what it did last, and at whether the "
    "board's event kills it; once it has ended, check again.";
// Holds only for the 25th as today, because the distance of 3 days is part of the text.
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
    EXPECT_EQ(findings_of(c.log, {}, today), c.warnings) << c.name;
  }
}

// What the log holds tells of the mail processor, not of the lines the
// sysop wrote: a mistake in a later value comes first all the same.
TEST(FeedFindings, ComeAfterTheFindingsOfTheFilesLines) {
  std::vector<std::string> findings =
      findings_of(night("21Dec26", 142) + night("22Dec26", 0), {}, read_iso_date("2026-12-25"),
                  config_file({{kAnsiPathValue, "MAILSTAT.ANS ; the ANSI screen"}}));
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_TRUE(findings[0].starts_with("warning: value 3, line 9: the path ends with a comment"))
      << findings[0];
  EXPECT_EQ(findings[1], kMovedNothing);
  EXPECT_EQ(findings[2], kThreeDaysOld);
}

// A run with that --since would fail, having nothing to count: so the check
// fails too, in place of the warning of the period's width.
TEST(FeedFindings, SinceThatKeepsNoRunIsAnErrorInPlaceOfThePeriodsWidth) {
  const std::string log = night("21Dec26", 142) + night("22Dec26", 97);
  const std::optional<CalendarDate> today = read_iso_date("2026-12-23");
  const std::string fix =
      ", so with those dates a run would have nothing to count and would fail. Fix: give "
      "other dates to --since and --until, or look at the dates of the log's begin lines.";
  EXPECT_EQ(findings_of(log, {read_iso_date("2027-01-01"), std::nullopt}, today),
            std::vector<std::string>{
                "error: value 2, line 7: no run of the log is of 2027-01-01 or later" + fix});
  EXPECT_EQ(findings_of(log, {std::nullopt, read_iso_date("2026-12-20")}, today),
            std::vector<std::string>{
                "error: value 2, line 7: no run of the log is of 2026-12-20 or earlier" + fix});
  EXPECT_EQ(findings_of(log, {read_iso_date("2026-12-01"), read_iso_date("2026-12-20")}, today),
            std::vector<std::string>{
                "error: value 2, line 7: no run of the log is of 2026-12-01 to 2026-12-20" + fix});
  // The last day is the last that the dates keep.
  EXPECT_EQ(findings_of(log + night("XXXXXXX", 0), {read_log_date("21Dec26"), std::nullopt}, today),
            std::vector<std::string>{});
}

// Where SOURCE_DATE_EPOCH is set, as the tests set it (support/system.h),
// it is the check's now.
TEST(FeedFindings, TodayIsSourceDateEpochWhereItIsSet) {
  ScratchFolder folder;
  copy_example(folder);
  // 1798200000 is 25 December 2026 in UTC, 1798500000 the 28th.
  EXPECT_EQ(run_program(folder, {"--check"}, "SOURCE_DATE_EPOCH=1798200000").exit_code, 0);
  // The example's last run is of 24 December. The first call is one day after it and passes; this
  // one is four days after it and warns, hence the exit code of 1.
  ProgramResult late = run_program(folder, {"--check"}, "SOURCE_DATE_EPOCH=1798500000");
  EXPECT_EQ(late.exit_code, 1);
  // The report breaks long lines, so it is joined to one line before the search; otherwise a break
  // inside the phrase would hide it.
  EXPECT_NE(as_one_line(late.output).find("4 days before today (2026-12-28)"), std::string::npos)
      << late.output;
}

// Else, and where it is no number of seconds, the system's clock, in the
// time zone of the machine.
TEST(FeedFindings, TodayIsTheSystemClocksElse) {
  std::string why_not;
  if (clock_set_to("2026-12-26", &why_not).empty()) {
    GTEST_SKIP() << why_not;
  }
  ScratchFolder folder;
  copy_example(folder);
  for (const char* epoch : {"", "123abc"}) {
    auto check_on = [&](const std::string& date) {
      return run_program(folder, {"--check"},
                         clock_set_to(date, &why_not) + " SOURCE_DATE_EPOCH=" + epoch);
    };
    ProgramResult recent = check_on("2026-12-26");
    EXPECT_EQ(recent.exit_code, 0) << epoch << ": " << recent.output;
    ProgramResult stale = check_on("2027-01-05");
    EXPECT_EQ(stale.exit_code, 1) << epoch << ": " << stale.output;
    EXPECT_NE(as_one_line(stale.output)
                  .find("the log's last run is of \"24Dec26\", 12 days before today (2027-01-05)"),
              std::string::npos)
        << epoch << ": " << stale.output;
  }
}

}  // namespace
}  // namespace quorveld
