// `quorveld --days`: the days (or weeks, or months) of the log as a plain
// table, then the totals and the period as the bulletins show them. It fits
// 80 columns while no count has more than six digits and no runs figure
// more than four, the Total row's included; a wider number widens its
// column.
#pragma once

#include <string>

#include "days/days_report.h"

namespace quorveld {

// The table, each line ending with a line feed.
std::string days_table(const DaysReport& report);

}  // namespace quorveld
