// What each system's clock file (clock_posix.cc, clock_windows.cc) provides;
// clock.cc makes today of it.
#pragma once

#include <chrono>

namespace quorveld {

// Today by the machine's clock, in its time zone.
std::chrono::year_month_day clock_date_today();

}  // namespace quorveld
