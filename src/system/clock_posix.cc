/*
 * Gets today's date by breaking the current time down in local time.
 */
#include <time.h>

#include "system/clock_parts.h"

namespace quorveld {

std::chrono::year_month_day clock_date_today() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become January 2024.
  return std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                     std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                     std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}

}  // namespace quorveld
