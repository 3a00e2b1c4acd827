// The preview's chart of the last days: a picture of each day's inbound and
// outbound messages as two bars, the day of the month under them and the
// month under the first day of each, drawn with libgd; and the days' table
// that the page sets beside it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "input/log_days.h"
#include "preview/gd_image.h"

namespace quorveld {

// The days the chart shows at most.
inline constexpr std::size_t kChartDays = 31;
inline constexpr std::string_view kChartFile = "days.png";
inline constexpr std::string_view kDrawingChart = "Drawing Chart Of The Days";

// The picture's size: the same for any number of days, so that the page's
// layout does not move from night to night.
inline constexpr int kChartWidth = 640;
inline constexpr int kChartHeight = 280;

// The last kChartDays of `days`, oldest on the left.
GdImage draw_day_chart(const LogDays& days);

// The chart's section of the page: the picture and, beside it, the table of
// the days, in HTML. The table's rows add up to the totals of the log: the
// counts before its first begin line and the days before those kept have
// rows of their own.
std::string day_chart_section(const LogDays& days);

}  // namespace quorveld
