// The calendar date of the machine's clock, in its own time zone.
#pragma once

#include <chrono>

namespace quorveld {

// Today, as the sysop's clock says; or, where SOURCE_DATE_EPOCH holds a
// number of seconds since 1970 (as reproducible builds set it, so that what
// is made from a date can be made again), the day of that moment in UTC.
std::chrono::year_month_day local_date_today();

}  // namespace quorveld
