/*
 * Turns short date texts into calendar dates and day numbers, and dates back into text. The
 * readers check a text's length first, so the digit and month helpers can index it without checks
 * of their own; a part that does not read comes back as -1 or 0 and ends as no date. read_since
 * tries a count of days, then the log's form, then the ISO form; their lengths (2 to 4, 7 and 10
 * characters) do not overlap, so no text reads two ways.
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

// Gives 1 to 12, or 0 for no month, which valid() refuses. The first three characters are read
// unchecked, so `name` must have them.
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
  // Refused before the casts below, where a -1 from digits_at would become a huge unsigned number.
  // Days past the month's end, such as 31 April, are left to date.ok().
  if (year < 0 || month < 1 || day < 1) {
    return std::nullopt;
  }
  CalendarDate date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                    std::chrono::day(static_cast<unsigned>(day))};
  return date.ok() ? std::optional(date) : std::nullopt;
}

// "7d": a count of days from 1 to Since::kMostDays.
std::optional<int> last_days_of(std::string_view text) {
  // One to three digits and the d, so the number stays below 1000. "366d" reads; "0d" and "367d"
  // fail the range test below.
  if (text.size() < 2 || text.size() > 4 || text.back() != 'd') {
    return std::nullopt;
  }
  int days = digits_at(text, 0, text.size() - 1);
  if (days < 1 || days > Since::kMostDays) {
    return std::nullopt;
  }
  return days;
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
  // Tested before the century is added, since -1 + 2000 would pass as 1999.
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

std::optional<Since> read_since(std::string_view text) {
  if (std::optional<int> days = last_days_of(text)) {
    return Since{CalendarDate(), *days};
  }
  std::optional<CalendarDate> date = read_log_date(text);
  if (!date) {
    date = read_iso_date(text);
  }
  return date ? std::optional(Since{*date, 0}) : std::nullopt;
}

}  // namespace quorveld
