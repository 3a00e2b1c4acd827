// The dates of the mail processor's log as calendar dates: a begin line's
// date field where it reads as one (21Dec26), the dates a sysop gives
// --since and --until, and the weeks and months of dates.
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

// What --since and --until keep: the runs whose begin line carries a date
// from `from` to `until`, both days included; an end not given is open. A
// run whose date does not read as one is kept only when neither is given.
struct DateRange {
  std::optional<CalendarDate> from;
  std::optional<CalendarDate> until;

  bool any() const { return from || until; }
  bool holds(const CalendarDate& date) const {
    return (!from || date >= *from) && (!until || date <= *until);
  }
};

// The dates in words: "from 2026-12-18 on", "from 2026-12-18 to
// 2026-12-24", "up to 2026-12-24"; empty when neither end is given.
std::string dates_text(const DateRange& range);

// The most days "Nd" counts back.
inline constexpr int kMostDaysBack = 366;

// A date as --since and --until take it, made one calendar date: "01Dec26"
// (the log's form), "2026-12-01", "today", "yesterday", or "7d", the last 7
// days up to today, so today and the 6 days before (1d is today; up to
// kMostDaysBack).
std::optional<CalendarDate> read_date_argument(std::string_view text, const CalendarDate& today);

// "2026-W52": the ISO week, Monday to Sunday, that the date falls in; it
// belongs to the year its Thursday is in, so 2027-01-01 is in 2026-W53.
std::string iso_week_text(const CalendarDate& date);
// "2026-12".
std::string month_text(const CalendarDate& date);

}  // namespace quorveld
