// The dates of the mail processor's log as calendar dates: a begin line's
// date field where it reads as one (21Dec26), and the dates a sysop gives
// --since.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quorveld {

using CalendarDate = std::chrono::year_month_day;

// The log's own form, "21Dec26": two digits of the day, the month's English
// three-letter name (in any case), two digits of the year. A two-digit year
// reads as POSIX reads one: 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to
// 2068. Anything else (another length, a day the month lacks) is no date.
std::optional<CalendarDate> read_log_date(std::string_view field);

// "2026-12-21".
std::optional<CalendarDate> read_iso_date(std::string_view text);
std::string iso_date_text(const CalendarDate& date);

// Days since 1 January 1970, for counting and comparing.
int day_number(const CalendarDate& date);
CalendarDate date_of_day_number(int days);

// What --since keeps: the runs whose begin line carries a date on or after
// `date`; or, when `last_days` is N, the runs of the last N days up to the
// latest date the log's begin lines carry, so on or after that date less
// N - 1 days. A run whose date does not read as one is not kept.
struct Since {
  static constexpr int kMostDays = 366;

  CalendarDate date;
  int last_days = 0;  // 1 to kMostDays; 0 when `date` is given
};

// "01Dec26" (the log's form), "2026-12-01", or "7d" (the last 7 days of the
// log, up to kMostDays).
std::optional<Since> read_since(std::string_view text);

}  // namespace quorveld
