// The calendar date of the machine's clock, in its own time zone.
#pragma once

#include <chrono>

namespace quorveld {

// Today, as the sysop's clock says.
std::chrono::year_month_day local_date_today();

}  // namespace quorveld
