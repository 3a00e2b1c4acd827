/*
 * Turns the date texts of log lines and options into calendar dates, and dates back into text. The
 * readers take fixed positions of the text, and a piece that does not read becomes -1 or 0, which
 * valid() turns into no date. An option's text is tried as a count of days back from today, then
 * in the log's form, then as an ISO date. No state is kept between calls.
 */
#include "input/log_dates.h"

#include <array>
#include <cstdio>

namespace quorveld {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"jan", "feb", "mar", "apr", "may", "jun",
                                                          "jul", "aug", "sep", "oct", "nov", "dec"};

// A two-digit year's century, as POSIX strptime's %y takes it.
constexpr int kFirstYearOfThisCentury = 69;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The number of the `count` digits at `at`, or -1 when one is no digit.
int digits_at(std::string_view text, std::size_t at, std::size_t count) {
  int number = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!is_digit(text[i])) {
      return -1;
    }
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Gives 1 to 12, or 0 for no match, which valid() rejects. The name must hold at least three
// characters, as they are read without a look at its size.
int month_named(std::string_view name) {
  for (std::size_t k = 0; k < kMonthNames.size(); ++k) {
    std::string_view month = kMonthNames[k];
    if (lower(name[0]) == month[0] && lower(name[1]) == month[1] && lower(name[2]) == month[2]) {
      return static_cast<int>(k) + 1;
    }
  }
  return 0;
}

std::optional<CalendarDate> valid(int year, int month, int day) {
  // The signs are checked before the casts, since a -1 from digits_at() made unsigned would be a
  // huge number. ok() then drops a day the month lacks, such as 30 February.
  if (year < 0 || month < 1 || day < 1) {
    return std::nullopt;
  }
  CalendarDate date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                    std::chrono::day(static_cast<unsigned>(day))};
  return date.ok() ? std::optional(date) : std::nullopt;
}

// "7d": a count of days from 1 to kMostDaysBack.
std::optional<int> last_days_of(std::string_view text) {
  // One to three digits and the d, so the number is at most 999 before its range is checked; 0d
  // and 367d are refused.
  if (text.size() < 2 || text.size() > 4 || text.back() != 'd') {
    return std::nullopt;
  }
  int days = digits_at(text, 0, text.size() - 1);
  if (days < 1 || days > kMostDaysBack) {
    return std::nullopt;
  }
  return days;
}

std::string dashed(int year, const char* between, unsigned number) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%s%02u", year, between, number);
  return text;
}

}  // namespace

std::optional<CalendarDate> read_log_date(std::string_view field) {
  constexpr std::size_t kLength = 7;
  if (field.size() != kLength) {
    return std::nullopt;
  }
  int day = digits_at(field, 0, 2);
  int month = month_named(field.substr(2, 3));
  int year = digits_at(field, 5, 2);
  // A year that failed to read must stop here, as -1 + 2000 would pass for 1999.
  if (year < 0) {
    return std::nullopt;
  }
  return valid(year + (year >= kFirstYearOfThisCentury ? 1900 : 2000), month, day);
}

std::optional<CalendarDate> read_iso_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  return valid(digits_at(text, 0, 4), digits_at(text, 5, 2), digits_at(text, 8, 2));
}

std::string iso_date_text(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

int day_number(const CalendarDate& date) {
  return std::chrono::sys_days(date).time_since_epoch().count();
}

CalendarDate date_of_day_number(int days) {
  return CalendarDate(std::chrono::sys_days(std::chrono::days(days)));
}

std::optional<CalendarDate> read_date_argument(std::string_view text, const CalendarDate& today) {
  // Today counts as 1, hence the back - 1 below: 7d on 2026-12-21 goes back 6 days to 2026-12-15.
  // A 0 means the text is no such count, and the date forms are tried.
  int back = text == "today" ? 1 : text == "yesterday" ? 2 : last_days_of(text).value_or(0);
  if (back > 0) {
    return date_of_day_number(day_number(today) - (back - 1));
  }
  std::optional<CalendarDate> date = read_log_date(text);
  return date ? date : read_iso_date(text);
}

std::string dates_text(const DateRange& range) {
  if (!range.until) {
    return range.from ? "from " + iso_date_text(*range.from) + " on" : "";
  }
  return (range.from ? "from " + iso_date_text(*range.from) + " to " : "up to ") +
         iso_date_text(*range.until);
}

std::string iso_week_text(const CalendarDate& date) {
  using namespace std::chrono;
  sys_days day(date);
  // Monday is 0; the week's Thursday decides its year.
  unsigned from_monday = (weekday(day).c_encoding() + 6) % 7;
  // For 2027-01-01, a Friday, from_monday is 4: the Monday is 2026-12-28 and the Thursday
  // 2026-12-31, 364 days after 1 January, so 364 / 7 + 1 gives week 53.
  year_month_day thursday(day - days(from_monday) + days(3));
  sys_days new_year(thursday.year() / January / 1);
  unsigned week = static_cast<unsigned>((sys_days(thursday) - new_year).count() / 7 + 1);
  return dashed(static_cast<int>(thursday.year()), "W", week);
}

std::string month_text(const CalendarDate& date) {
  return dashed(static_cast<int>(date.year()), "", static_cast<unsigned>(date.month()));
}

}  // namespace quorveld
