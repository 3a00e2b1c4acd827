// `quorveld --days`: the days of the log as a plain table that fits 80
// columns (with counts of up to six digits), then the totals and the period
// as the bulletins show them.
#pragma once

#include <string>

#include "days/days_report.h"

namespace quorveld {

// The table, each line ending with a line feed.
std::string days_table(const DaysReport& report);

}  // namespace quorveld
