/*
 * Builds today's date from the local time Windows reports.
 */
#include <windows.h>

#include "system/clock_parts.h"

namespace quorveld {

std::chrono::year_month_day clock_date_today() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  // SYSTEMTIME holds the full year and counts months from 1, so nothing is added.
  return std::chrono::year_month_day(std::chrono::year(local.wYear),
                                     std::chrono::month(local.wMonth),
                                     std::chrono::day(local.wDay));
}

}  // namespace quorveld
