// The days of a log with known days, through one pass and the parallel scan
// with every thread count, and what --since keeps of them.
#include "input/log_days.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "input/log_parallel_scan.h"
#include "input/log_scanner.h"
#include "testing/memory_file_system.h"
#include "testing/reference_days.h"
#include "testing/test_logs.h"

namespace quorveld {
namespace {

using testing_support::counts_text;
using testing_support::day_text;

// Both readers must match the whole text: a one-digit day, a trailing space or the other form
// gives no date. Month names match in any of the cases tried here, and the two-digit year turns at
// 69, so 69 is 1969 and 68 is 2068.
TEST(LogDates, ReadTheLogsFormAndTheIsoForm) {
  struct Case {
    const char* text;
    const char* iso;  // empty: no date
  };
  const Case log_form[] = {
      {"21Dec26", "2026-12-21"}, {"01jan27", "2027-01-01"},
      {"29FEB28", "2028-02-29"}, {"31Dec99", "1999-12-31"},
      {"01Jan69", "1969-01-01"}, {"31Dec68", "2068-12-31"},
      {"29Feb27", ""},           {"32Dec26", ""},
      {"00Dec26", ""},           {"1Dec26", ""},
      {"21Dex26", ""},           {"21Dec2", ""},
      {"21Dec26 ", ""},          {"", ""},
      {"2026-12-21", ""},
  };
  for (const Case& c : log_form) {
    std::optional<CalendarDate> date = read_log_date(c.text);
    // A refused date becomes the empty string, so that one comparison covers both the dates and
    // the refusals of the table.
    EXPECT_EQ(date ? iso_date_text(*date) : "", c.iso) << c.text;
  }
  const Case iso_form[] = {
      {"2026-12-21", "2026-12-21"},
      {"2028-02-29", "2028-02-29"},
      {"2027-02-29", ""},
      {"2026-13-01", ""},
      {"2026-1-01", ""},
      {"2026/12/21", ""},
  };
  for (const Case& c : iso_form) {
    std::optional<CalendarDate> date = read_iso_date(c.text);
    EXPECT_EQ(date ? iso_date_text(*date) : "", c.iso) << c.text;
  }
  // Day numbers count on across the year's end: 21 December plus 11 days is 1 January.
  EXPECT_EQ(date_of_day_number(day_number(*read_iso_date("2026-12-21")) + 11),
            *read_iso_date("2027-01-01"));
}

// A date of --since and --until is one calendar date, "Nd" and the words
// counted back from today: 1d is today alone.
TEST(LogDates, ReadWhatSinceAndUntilAreGiven) {
  // "Nd" goes back N - 1 days, as today is the first of them: 7d on 24 December is the 18th, and
  // 3d on 1 January is 30 December. N runs from 1 to 366, and the words and the "d" are taken in
  // lower case only.
  struct Case {
    const char* text;
    const char* today;
    const char* date;  // empty: refused
  };
  const Case cases[] = {
      {"01Dec26", "2026-12-24", "2026-12-01"},
      {"2026-12-01", "2026-12-24", "2026-12-01"},
      {"today", "2026-12-24", "2026-12-24"},
      {"yesterday", "2026-12-24", "2026-12-23"},
      {"1d", "2026-12-24", "2026-12-24"},
      {"7d", "2026-12-24", "2026-12-18"},
      {"3d", "2027-01-01", "2026-12-30"},
      {"yesterday", "2028-03-01", "2028-02-29"},
      {"366d", "2026-12-24", "2025-12-24"},
      {"367d", "2026-12-24", ""},
      {"0d", "2026-12-24", ""},
      {"d", "2026-12-24", ""},
      {"7", "2026-12-24", ""},
      {"-7d", "2026-12-24", ""},
      {"7D", "2026-12-24", ""},
      {"Today", "2026-12-24", ""},
      {"tomorrow", "2026-12-24", ""},
      {"", "2026-12-24", ""},
  };
  for (const Case& c : cases) {
    // Today is passed in rather than read from the clock, so the expected dates hold on whatever
    // day the test runs.
    std::optional<CalendarDate> date = read_date_argument(c.text, *read_iso_date(c.today));
    EXPECT_EQ(date ? iso_date_text(*date) : "", c.date) << c.text << " on " << c.today;
  }
}

// ISO weeks run Monday to Sunday, and belong to the year of their Thursday.
TEST(LogDates, NameWeeksAndMonthsAcrossAYearsEnd) {
  // The days around a year's end are the hard ones. 2024-12-30 is a Monday whose Thursday is 2
  // January 2025, hence 2025-W01; 2027-01-01 is a Friday whose Thursday is 31 December 2026, hence
  // 2026-W53.
  const std::pair<const char*, const char*> weeks[] = {
      {"2026-12-27", "2026-W52"}, {"2026-12-28", "2026-W53"}, {"2027-01-01", "2026-W53"},
      {"2027-01-03", "2026-W53"}, {"2027-01-04", "2027-W01"}, {"2024-12-30", "2025-W01"},
      {"2021-01-03", "2020-W53"}, {"2026-01-01", "2026-W01"}, {"2026-06-15", "2026-W25"},
  };
  for (const auto& [date, week] : weeks) {
    EXPECT_EQ(iso_week_text(*read_iso_date(date)), week) << date;
  }
  // A month keeps the calendar year, unlike a week: 1 January 2027 is in 2027-01 although its week
  // is 2026-W53.
  EXPECT_EQ(month_text(*read_iso_date("2026-12-31")), "2026-12");
  EXPECT_EQ(month_text(*read_iso_date("2027-01-01")), "2027-01");
}

const std::string& kLog = testing_support::kKnownDaysLog;

// The rows as day_text writes them, in log order. Runs of one date that follow each other share a
// row, but a date that comes back after another one starts a new row, so 22Dec26 stands here
// twice. A date that cannot be read keeps its text as the row's name.
const std::vector<std::string> kDays = {
    "[21Dec26 runs 3 142/0/0/5/0/4/1 03:15:02-18:00:04]",
    "[22Dec26 runs 1 0/61/0/0/9/0/0 03:15:01-03:15:01 no exit]",
    "[Xmas 26 runs 1 0/0/20/0/0/0/0 03:15:07-03:15:22]",
    "[24Dec26 runs 1 0/0/0/0/0/0/0 03:15:03-03:15:04]",
    "[22Dec26 runs 1 7/0/0/0/0/0/0 03:15:05-03:15:09]",
};

// What one scan gave. Totals and days belong together, since a date range narrows both.
struct Found {
  LogStats stats;
  LogDays days;
};

// The log through one pass, or with `threads` threads in chunks of
// `chunk_bytes`.
Found days_of(const std::string& log, const DaySettings& settings, int threads = 0,
              std::uint64_t chunk_bytes = 0) {
  MemoryFileSystem files;
  files.add_file("MAIL.LOG", log);
  std::unique_ptr<InputFile> file;
  EXPECT_TRUE(files.open_log("MAIL.LOG", &file).ok());
  TextReader reader(*file, 512);
  Found found;
  // Zero threads stands for the one-pass scan, which fills the days itself and has no use for
  // chunk_bytes.
  if (threads == 0) {
    EXPECT_TRUE(scan_log_days(
                    reader, [](std::int64_t) {}, settings, &found.stats, &found.days)
                    .ok());
    return found;
  }
  DayTally tally(settings);
  EXPECT_TRUE(scan_log_in_parallel(
                  reader, threads, chunk_bytes, [](std::int64_t) {}, &found.stats, &tally)
                  .ok());
  // The parallel scan only fills the tally; the days come out of finish, which must follow the
  // scan. It is given the stats as well, so they are read only after this call.
  found.days = tally.finish(&found.stats);
  return found;
}

// Turns the days into text, so that a failed comparison prints whole rows.
std::vector<std::string> rows_of(const LogDays& days) {
  std::vector<std::string> rows;
  for (const LogDay& day : days.days) {
    rows.push_back(day_text(day));
  }
  return rows;
}

TEST(ScanLogDays, FindsTheKnownDaysWithEveryThreadCount) {
  // Keeps as many days as the limit allows and sets no dates, so no day is folded into the earlier
  // ones and nothing is dropped.
  DaySettings settings{kMostDaysKept, {}};
  Found one_pass = days_of(kLog, settings);
  EXPECT_EQ(rows_of(one_pass.days), kDays);
  ASSERT_TRUE(one_pass.days.before_first_run);
  EXPECT_EQ(counts_text(*one_pass.days.before_first_run), "0/0/3/0/0/0/0");
  EXPECT_EQ(one_pass.days.earlier_days, 0);
  // The days and the counts before them add up to the bulletins' totals.
  MessageCounts sum = *one_pass.days.before_first_run;
  for (const LogDay& day : one_pass.days.days) {
    add_counts(day.counts, &sum);
  }
  EXPECT_EQ(counts_text(sum), counts_text(one_pass.stats));
  EXPECT_EQ(counts_text(one_pass.stats), "149/61/23/5/9/4/1");
  // Chunks far smaller than a day's lines make the runs of one day fall into several chunks, so
  // the days must be joined again without splitting or doubling a row.
  for (std::uint64_t chunk_bytes : {1, 40, 300}) {
    for (int threads = 1; threads <= 8; ++threads) {
      Found parallel = days_of(kLog, settings, threads, chunk_bytes);
      std::string where =
          std::to_string(threads) + " threads, chunks of " + std::to_string(chunk_bytes);
      EXPECT_EQ(rows_of(parallel.days), kDays) << where;
      ASSERT_TRUE(parallel.days.before_first_run) << where;
      EXPECT_EQ(counts_text(*parallel.days.before_first_run), "0/0/3/0/0/0/0") << where;
      EXPECT_EQ(counts_text(parallel.stats), counts_text(one_pass.stats)) << where;
    }
  }
}

// The line path takes a line's begin before its counts; so do the others,
// where the counts stand before the begin marker in the line.
TEST(ScanLogDays, CountsOnABeginLineBelongToTheDayItBegins) {
  // The last line holds counts, a begin and an exit at once. Its 5 and 7 stand before the begin
  // marker, yet must go to 22Dec26 and leave 21Dec26 with its single echomail.
  const std::string log =
      "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
      "  03:15:11  Echomail imported: 1\r\n"
      "  Netmail imported: 5  Echomail imported: 7  Begin Alexi/Mail 2.10, 22Dec26 Exiting with "
      "errorlevel 0\r\n";
  // The second row's times are "Netmail ", the eight characters from the third column on, where
  // the other lines have their time. It lacks "no exit" because the exit marker on the same line
  // closes the run.
  const std::vector<std::string> days = {
      "[21Dec26 runs 1 0/0/1/0/0/0/0 03:15:02-03:15:02 no exit]",
      "[22Dec26 runs 1 0/0/7/0/5/0/0 Netmail -Netmail ]",
  };
  DaySettings settings{kMostDaysKept, {}};
  EXPECT_EQ(rows_of(days_of(log, settings).days), days);
  for (std::uint64_t chunk_bytes : {1, 60}) {
    for (int threads = 1; threads <= 3; ++threads) {
      EXPECT_EQ(rows_of(days_of(log, settings, threads, chunk_bytes).days), days)
          << threads << " threads, chunks of " << chunk_bytes;
    }
  }
}

// A day's count at the 64-bit limit stays there, as the totals do, and the
// earlier days' sum with it.
TEST(ScanLogDays, ACountAtTheLimitStaysThere) {
  // The first count is too large for 64 bits and is held at the limit; the -5 of the same day and
  // the 3 of the next must not move the sums away from it.
  const std::string log =
      "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
      "  Echomail imported: 99999999999999999999\r\n"
      "  Echomail imported: -5\r\n"
      "+ 03:15:02  Begin Alexi/Mail 2.10, 22Dec26\r\n"
      "  Echomail imported: 3\r\n";
  const std::string kMax = std::to_string(std::numeric_limits<std::int64_t>::max());
  for (std::uint64_t chunk_bytes : {1, 50}) {
    for (int threads : {0, 1, 3}) {
      // Keeping one day pushes 21Dec26 into the earlier days, so the limit is checked in their sum
      // as well as in the totals.
      Found found = days_of(log, DaySettings{1, {}}, threads, chunk_bytes);
      std::string where =
          std::to_string(threads) + " threads, chunks of " + std::to_string(chunk_bytes);
      EXPECT_EQ(counts_text(found.days.earlier), "0/0/" + kMax + "/0/0/0/0") << where;
      EXPECT_EQ(
          rows_of(found.days),
          std::vector<std::string>{"[22Dec26 runs 1 0/0/3/0/0/0/0 03:15:02-03:15:02 no exit]"})
          << where;
      EXPECT_EQ(counts_text(found.stats), "0/0/" + kMax + "/0/0/0/0") << where;
    }
  }
}

// Three of the five rows are folded into the earlier sum. Its third count is 20, not 23: the 3
// counted before the first run belong to no day and stay out.
TEST(ScanLogDays, KeepsTheLastDaysAndAddsUpTheOthers) {
  Found found = days_of(kLog, DaySettings{2, {}});
  EXPECT_EQ(rows_of(found.days), std::vector<std::string>(kDays.end() - 2, kDays.end()));
  EXPECT_EQ(found.days.earlier_days, 3);
  EXPECT_EQ(counts_text(found.days.earlier), "142/61/20/5/9/4/1");
}

// The dates keep their runs wherever they stand in the log: 22Dec26 comes
// twice, apart.
TEST(ScanLogDays, SinceAndUntilKeepTheRunsOfTheirDates) {
  // The days are indexes into kDays, so a row's text is written down once. The totals and the
  // period cover the runs the dates keep, including those of days that no longer fit into keep.
  struct Case {
    const char* since;  // empty: not given
    const char* until;
    std::size_t keep;
    std::vector<std::size_t> days;  // of kDays
    const char* totals;
    const char* period;
  };
  // From 2026-12-21 with one day kept, the totals still hold 142 + 7 = 149 of the first count, but
  // no imported echomail, since "Xmas 26" is no date and drops out. With no run in range the
  // period is four empty texts, which leaves just the three spaces between them.
  const Case cases[] = {
      {"2026-12-22", "", 10, {1, 3, 4}, "7/61/0/0/9/0/0", "22Dec26 03:15:01 22Dec26 03:15:09"},
      {"2026-12-24", "", 10, {3}, "0/0/0/0/0/0/0", "24Dec26 03:15:03 24Dec26 03:15:04"},
      {"2026-12-25", "", 10, {}, "0/0/0/0/0/0/0", "   "},
      {"2026-12-21", "", 1, {4}, "149/61/0/5/9/4/1", "21Dec26 03:15:02 22Dec26 03:15:09"},
      {"", "2026-12-22", 10, {0, 1, 4}, "149/61/0/5/9/4/1", "21Dec26 03:15:02 22Dec26 03:15:09"},
      {"", "2026-12-21", 10, {0}, "142/0/0/5/0/4/1", "21Dec26 03:15:02 21Dec26 18:00:04"},
      {"2026-12-22",
       "2026-12-22",
       10,
       {1, 4},
       "7/61/0/0/9/0/0",
       "22Dec26 03:15:01 22Dec26 03:15:09"},
      {"2026-12-22", "2026-12-22", 1, {4}, "7/61/0/0/9/0/0", "22Dec26 03:15:01 22Dec26 03:15:09"},
  };
  for (const Case& c : cases) {
    DateRange range;
    // A side that is not given stays unset and so leaves the range open on that side.
    if (*c.since != '\0') {
      range.from = read_iso_date(c.since);
    }
    if (*c.until != '\0') {
      range.until = read_iso_date(c.until);
    }
    DaySettings settings{c.keep, range};
    std::vector<std::string> rows;
    for (std::size_t k : c.days) {
      rows.push_back(kDays[k]);
    }
    for (int threads : {0, 1, 3}) {
      Found found = days_of(kLog, settings, threads, 50);
      std::string where = std::string(c.since) + " to " + c.until + " keeping " +
                          std::to_string(c.keep) + ", " + std::to_string(threads) + " threads";
      EXPECT_EQ(rows_of(found.days), rows) << where;
      EXPECT_EQ(counts_text(found.stats), c.totals) << where;
      const LogStats& s = found.stats;
      // The period follows the log's order, not the calendar's: from 2026-12-22 on it ends with
      // the second 22Dec26, though a run of 24Dec26 stands before it.
      EXPECT_EQ(s.start_date + " " + s.start_time + " " + s.end_date + " " + s.end_time, c.period)
          << where;
      // Counts before the first run have no date, so under a range they are not reported at all.
      EXPECT_FALSE(found.days.before_first_run) << where;
      EXPECT_EQ(found.days.range.from, range.from) << where;
      EXPECT_EQ(found.days.range.until, range.until) << where;
    }
  }
}

// Five nights across a year's end, a night whose date reads as none, and
// one more: by weeks and by months, with and without dates, in one pass and
// in chunks of every size that splits a row.
TEST(ScanLogDays, GroupsTheRunsByWeekAndByMonth) {
  // Each night's inbound count is twice the one before, so a row's sum tells exactly which nights
  // it holds: 15 is 1 + 2 + 4 + 8, the first four nights.
  std::string log;
  int inbound = 1;
  for (const char* date :
       {"28Dec26", "31Dec26", "01Jan27", "03Jan27", "04Jan27", "Xmas 26", "05Jan27"}) {
    log += "+ 03:15:02  Begin Alexi/Mail 2.10, " + std::string(date) + "\r\n" +
           "  03:15:11  Total inbound messages processed: " + std::to_string(inbound) + "\r\n" +
           "+ 03:15:17  Exiting with errorlevel 0\r\n";
    inbound *= 2;
  }
  struct Case {
    DayGrouping group;
    const char* since;  // empty: not given
    std::size_t keep;
    std::vector<std::string> rows;  // "2026-W53 4 15": the row, its runs and inbound
    // Counts rows, not calendar days, once runs are grouped: four week rows with two kept leave 2
    // here, although the folded rows hold five nights.
    std::int64_t earlier_days;
  };
  const Case cases[] = {
      {DayGrouping::kWeek,
       "",
       10,
       {"2026-W53 4 15", "2027-W01 1 16", "Xmas 26* 1 32", "2027-W01 1 64"},
       0},
      {DayGrouping::kMonth,
       "",
       10,
       {"2026-12 2 3", "2027-01 3 28", "Xmas 26* 1 32", "2027-01 1 64"},
       0},
      {DayGrouping::kWeek, "", 2, {"Xmas 26* 1 32", "2027-W01 1 64"}, 2},
      // The dates drop the night that reads as none; the runs on either
      // side of it are not one after another.
      {DayGrouping::kWeek,
       "2026-12-31",
       10,
       {"2026-W53 3 14", "2027-W01 1 16", "2027-W01 1 64"},
       0},
      {DayGrouping::kMonth, "2026-12-31", 1, {"2027-01 1 64"}, 2},
  };
  for (const Case& c : cases) {
    DaySettings settings{c.keep, {}, c.group};
    if (*c.since != '\0') {
      settings.range.from = read_iso_date(c.since);
    }
    for (int threads : {0, 1, 2, 4}) {
      for (std::uint64_t chunk_bytes : {1, 90, 200}) {
        Found found = days_of(log, settings, threads, chunk_bytes);
        std::string where = std::string(c.since) + " keeping " + std::to_string(c.keep) + ", " +
                            std::to_string(threads) + " threads, chunks of " +
                            std::to_string(chunk_bytes);
        std::vector<std::string> rows;
        for (const LogDay& row : found.days.days) {
          // A grouped row carries its week or month in the date field, while a night without a
          // readable date keeps its own text and is marked with an asterisk here.
          rows.push_back(std::string(row.date.view()) + (row.undated ? "*" : "") + " " +
                         std::to_string(row.runs) + " " + std::to_string(row.counts.inbound));
        }
        EXPECT_EQ(rows, c.rows) << where;
        EXPECT_EQ(found.days.earlier_days, c.earlier_days) << where;
        // The one pass takes no chunk size, so one round is enough.
        if (threads == 0) {
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorveld
