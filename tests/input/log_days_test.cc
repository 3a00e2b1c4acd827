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
  EXPECT_EQ(date_of_day_number(day_number(*read_iso_date("2026-12-21")) + 11),
            *read_iso_date("2027-01-01"));
}

TEST(LogDates, ReadWhatSinceIsGiven) {
  struct Case {
    const char* text;
    const char* date;  // what it keeps from, or a number of days as "Nd"; empty: refused
  };
  const Case cases[] = {
      {"01Dec26", "2026-12-01"},
      {"2026-12-01", "2026-12-01"},
      {"7d", "7d"},
      {"1d", "1d"},
      {"366d", "366d"},
      {"367d", ""},
      {"0d", ""},
      {"d", ""},
      {"7", ""},
      {"-7d", ""},
      {"7D", ""},
      {"yesterday", ""},
  };
  for (const Case& c : cases) {
    std::optional<Since> since = read_since(c.text);
    std::string found = !since                 ? ""
                        : since->last_days > 0 ? std::to_string(since->last_days) + "d"
                                               : iso_date_text(since->date);
    EXPECT_EQ(found, c.date) << c.text;
  }
}

const std::string& kLog = testing_support::kKnownDaysLog;

const std::vector<std::string> kDays = {
    "[21Dec26 runs 3 142/0/0/5/0/4/1 03:15:02-18:00:04]",
    "[22Dec26 runs 1 0/61/0/0/9/0/0 03:15:01-03:15:01 no exit]",
    "[Xmas 26 runs 1 0/0/20/0/0/0/0 03:15:07-03:15:22]",
    "[24Dec26 runs 1 0/0/0/0/0/0/0 03:15:03-03:15:04]",
    "[22Dec26 runs 1 7/0/0/0/0/0/0 03:15:05-03:15:09]",
};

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
  found.days = tally.finish(&found.stats);
  return found;
}

std::vector<std::string> rows_of(const LogDays& days) {
  std::vector<std::string> rows;
  for (const LogDay& day : days.days) {
    rows.push_back(day_text(day));
  }
  return rows;
}

TEST(ScanLogDays, FindsTheKnownDaysWithEveryThreadCount) {
  DaySettings settings{kMostDaysKept, std::nullopt};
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
  const std::string log =
      "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
      "  03:15:11  Echomail imported: 1\r\n"
      "  Netmail imported: 5  Echomail imported: 7  Begin Alexi/Mail 2.10, 22Dec26 Exiting with "
      "errorlevel 0\r\n";
  const std::vector<std::string> days = {
      "[21Dec26 runs 1 0/0/1/0/0/0/0 03:15:02-03:15:02 no exit]",
      "[22Dec26 runs 1 0/0/7/0/5/0/0 Netmail -Netmail ]",
  };
  DaySettings settings{kMostDaysKept, std::nullopt};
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
  const std::string log =
      "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
      "  Echomail imported: 99999999999999999999\r\n"
      "  Echomail imported: -5\r\n"
      "+ 03:15:02  Begin Alexi/Mail 2.10, 22Dec26\r\n"
      "  Echomail imported: 3\r\n";
  const std::string kMax = std::to_string(std::numeric_limits<std::int64_t>::max());
  for (std::uint64_t chunk_bytes : {1, 50}) {
    for (int threads : {0, 1, 3}) {
      Found found = days_of(log, DaySettings{1, std::nullopt}, threads, chunk_bytes);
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

TEST(ScanLogDays, KeepsTheLastDaysAndAddsUpTheOthers) {
  Found found = days_of(kLog, DaySettings{2, std::nullopt});
  EXPECT_EQ(rows_of(found.days), std::vector<std::string>(kDays.end() - 2, kDays.end()));
  EXPECT_EQ(found.days.earlier_days, 3);
  EXPECT_EQ(counts_text(found.days.earlier), "142/61/20/5/9/4/1");
}

TEST(ScanLogDays, SinceKeepsTheRunsFromItsDate) {
  struct Case {
    const char* since;
    std::size_t keep;
    std::vector<std::size_t> days;  // of kDays
    const char* totals;
    const char* period;
    const char* from;  // the first date kept
  };
  const Case cases[] = {
      {"22Dec26",
       10,
       {1, 3, 4},
       "7/61/0/0/9/0/0",
       "22Dec26 03:15:01 22Dec26 03:15:09",
       "2026-12-22"},
      {"2026-12-24", 10, {3}, "0/0/0/0/0/0/0", "24Dec26 03:15:03 24Dec26 03:15:04", "2026-12-24"},
      {"2026-12-25", 10, {}, "0/0/0/0/0/0/0", "   ", "2026-12-25"},
      {"21Dec26", 1, {4}, "149/61/0/5/9/4/1", "21Dec26 03:15:02 22Dec26 03:15:09", "2026-12-21"},
      // The latest date is 24Dec26: 3 days are 22Dec26 to 24Dec26.
      {"3d", 10, {1, 3, 4}, "7/61/0/0/9/0/0", "22Dec26 03:15:01 22Dec26 03:15:09", "2026-12-22"},
      {"1d", 10, {3}, "0/0/0/0/0/0/0", "24Dec26 03:15:03 24Dec26 03:15:04", "2026-12-24"},
      {"366d", 2, {3, 4}, "149/61/0/5/9/4/1", "21Dec26 03:15:02 22Dec26 03:15:09", "2025-12-24"},
  };
  for (const Case& c : cases) {
    DaySettings settings{c.keep, read_since(c.since)};
    std::vector<std::string> rows;
    for (std::size_t k : c.days) {
      rows.push_back(kDays[k]);
    }
    for (int threads : {0, 1, 3}) {
      Found found = days_of(kLog, settings, threads, 50);
      std::string where = std::string(c.since) + " keeping " + std::to_string(c.keep) + ", " +
                          std::to_string(threads) + " threads";
      EXPECT_EQ(rows_of(found.days), rows) << where;
      EXPECT_EQ(counts_text(found.stats), c.totals) << where;
      const LogStats& s = found.stats;
      EXPECT_EQ(s.start_date + " " + s.start_time + " " + s.end_date + " " + s.end_time, c.period)
          << where;
      EXPECT_FALSE(found.days.before_first_run) << where;
      ASSERT_TRUE(found.days.since) << where;
      EXPECT_EQ(iso_date_text(*found.days.since), c.from) << where;
    }
  }
}

}  // namespace
}  // namespace quorveld
