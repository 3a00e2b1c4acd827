#include "preview/day_chart.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "input/log_dates.h"
#include "input/log_days.h"
#include "input/totals.h"
#include "preview/cp437_font.h"
#include "preview/html_text.h"
#include "preview/rip_canvas.h"

namespace quorveld {
namespace {

// The picture's parts, in pixels: the legend on top, the bars' area with
// the scale on its left, and two rows of labels under it.
constexpr int kGlyph = 8;
constexpr int kLegendTop = 8;
constexpr int kPlotLeft = 64;
constexpr int kPlotTop = 32;
constexpr int kPlotBottom = 232;  // the zero line
constexpr int kPlotRight = kChartWidth - 8;
// A day's place is as wide as the days shown leave it, up to this; its two
// bars fill it but for a gap on each side.
constexpr int kWidestSlot = 40;
constexpr int kBarGap = 2;
// Labels under the days keep this far apart; one that would come closer is
// left out.
constexpr int kLabelGap = 4;
constexpr int kDayLabelTop = kPlotBottom + 6;
constexpr int kMonthLabelTop = kDayLabelTop + kGlyph + 4;
static_assert((kPlotRight - kPlotLeft) / static_cast<int>(kChartDays) >= 2 * (kBarGap + 2) &&
              kMonthLabelTop + kGlyph <= kChartHeight - 8);

// The colours, as 0xRRGGBB: the page's dark grey, the PC's light cyan and
// yellow for the two bars, light red for a day whose last run did not end.
constexpr int kBackground = 0x181818;
constexpr int kGrid = 0x505050;
constexpr int kText = 0xC0C0C0;
constexpr int kInboundColour = kEgaPalette[11];
constexpr int kOutboundColour = kEgaPalette[14];
constexpr int kNoExitColour = kEgaPalette[12];

int colour(gdImagePtr image, int rgb) {
  return gdImageColorAllocate(image, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void text_at(gdImagePtr image, int x, int y, std::string_view text, int rgb) {
  gdFontPtr font = cp437_font_8x8(1);
  for (char c : text) {
    gdImageChar(image, font, x, y, static_cast<unsigned char>(c), colour(image, rgb));
    x += kGlyph;
  }
}

// The top of the scale: the largest count shown, rounded up to 2, 3, 4, 5,
// 6 or 8 times a power of ten (2, 4, 6 or 8 below 10), so that half of it is
// a whole number too.
std::int64_t scale_top(std::int64_t largest) {
  constexpr std::int64_t kLargestPower = 100'000'000'000'000'000;
  for (std::int64_t power = 1; power <= kLargestPower; power *= 10) {
    for (std::int64_t step : {1, 2, 3, 4, 5, 6, 8}) {
      std::int64_t top = step * power;
      if (top >= largest && top % 2 == 0) {
        return top;
      }
    }
  }
  return largest;
}

int slot_width(std::size_t days) {
  int fitting = (kPlotRight - kPlotLeft) / static_cast<int>(std::max<std::size_t>(days, 1));
  return std::min(fitting, kWidestSlot);
}

// A count as the scale labels it: at most six characters.
std::string scale_label(std::int64_t count) {
  if (count >= 100'000'000) {
    return std::to_string(count / 1'000'000) + "M";
  }
  if (count >= 1'000'000) {
    return std::to_string(count / 1000) + "k";
  }
  return std::to_string(count);
}

int bar_height(std::int64_t count, std::int64_t top) {
  if (count <= 0) {
    return 0;
  }
  return static_cast<int>(std::max<std::int64_t>(1, count * (kPlotBottom - kPlotTop) / top));
}

void draw_scale(gdImagePtr image, std::int64_t top, int right) {
  for (int part = 0; part <= 2; ++part) {
    int y = kPlotBottom - part * (kPlotBottom - kPlotTop) / 2;
    gdImageLine(image, kPlotLeft - 2, y, right, y, colour(image, kGrid));
    std::string label = scale_label(top * part / 2);
    text_at(image, kPlotLeft - 6 - static_cast<int>(label.size()) * kGlyph, y - kGlyph / 2, label,
            kText);
  }
}

void draw_legend(gdImagePtr image, bool any_no_exit) {
  int x = kPlotLeft;
  for (auto [rgb, words] : {std::pair{kInboundColour, std::string_view("inbound")},
                            std::pair{kOutboundColour, std::string_view("outbound")}}) {
    gdImageFilledRectangle(image, x, kLegendTop, x + kGlyph - 1, kLegendTop + kGlyph - 1,
                           colour(image, rgb));
    text_at(image, x + 2 * kGlyph, kLegendTop, words, kText);
    x += (static_cast<int>(words.size()) + 4) * kGlyph;
  }
  if (any_no_exit) {
    text_at(image, x, kLegendTop, kNoExitMark, kNoExitColour);
    text_at(image, x + 2 * kGlyph, kLegendTop, "last run without exit line", kText);
  }
}

// The day of the month under each day that has room for it, and the month
// and year under the first day of each month that has.
void draw_labels(gdImagePtr image, const std::vector<LogDay>& days, int slot) {
  int day_free_from = 0;
  int month_free_from = 0;
  bool month_wanted = false;
  std::optional<CalendarDate> previous;
  for (std::size_t k = 0; k < days.size(); ++k) {
    int x = kPlotLeft + static_cast<int>(k) * slot + slot / 2 - kGlyph;
    std::string_view date = days[k].date;
    if (x >= day_free_from) {
      text_at(image, x, kDayLabelTop, date.substr(0, 2), kText);
      day_free_from = x + 2 * kGlyph + kLabelGap;
    }
    std::optional<CalendarDate> calendar = read_log_date(date);
    month_wanted =
        month_wanted || (calendar && (!previous || previous->month() != calendar->month() ||
                                      previous->year() != calendar->year()));
    if (calendar && month_wanted && x >= month_free_from) {
      std::string_view month = date.substr(2);
      text_at(image, x, kMonthLabelTop, month, kText);
      month_free_from = x + static_cast<int>(month.size()) * kGlyph + kLabelGap;
      month_wanted = false;
    }
    if (calendar) {
      previous = calendar;
    }
  }
}

std::string number_cell(std::int64_t number) {
  return "<td class=\"number\">" + std::to_string(number) + "</td>";
}

// A row of the days' table: its label (a day's date), its runs (none where
// empty), its seven counts and the cells of its times.
std::string table_row(std::string_view label, std::string_view runs, const MessageCounts& counts,
                      std::string_view times) {
  std::string html =
      "<tr><td>" + html_text(label) + "</td><td class=\"number\">" + std::string(runs) + "</td>";
  for (const TotalKind& total : kTotals) {
    html += number_cell(counts.*total.count);
  }
  return html.append(times) + "</tr>\n";
}

std::string day_row(const LogDay& day) {
  std::string times = "<td>" + html_text(day.first) + "</td><td>" + html_text(day.last) +
                      (day.complete ? "" : " <span class=\"fails\">no exit line</span>") + "</td>";
  return table_row(day.date, std::to_string(day.runs), day.counts, times);
}

}  // namespace

GdImage draw_day_chart(const LogDays& days) {
  GdImage image(gdImageCreateTrueColor(kChartWidth, kChartHeight));
  if (!image) {
    return image;
  }
  gdImagePtr picture = image.get();
  gdImageFilledRectangle(picture, 0, 0, kChartWidth - 1, kChartHeight - 1,
                         colour(picture, kBackground));
  std::vector<LogDay> shown(
      days.days.end() - static_cast<std::ptrdiff_t>(std::min(days.days.size(), kChartDays)),
      days.days.end());
  std::int64_t largest = 1;
  bool any_no_exit = false;
  for (const LogDay& day : shown) {
    largest = std::max({largest, day.counts.inbound, day.counts.outbound});
    any_no_exit = any_no_exit || !day.complete;
  }
  std::int64_t top = scale_top(largest);
  draw_legend(picture, any_no_exit);
  draw_scale(picture, top, kPlotRight);
  int slot = slot_width(shown.size());
  int bar = (slot - 2 * kBarGap) / 2;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    int x = kPlotLeft + static_cast<int>(k) * slot + kBarGap;
    int inbound = bar_height(shown[k].counts.inbound, top);
    int outbound = bar_height(shown[k].counts.outbound, top);
    if (inbound > 0) {
      gdImageFilledRectangle(picture, x, kPlotBottom - inbound, x + bar - 1, kPlotBottom - 1,
                             colour(picture, kInboundColour));
    }
    if (outbound > 0) {
      gdImageFilledRectangle(picture, x + bar, kPlotBottom - outbound, x + 2 * bar - 1,
                             kPlotBottom - 1, colour(picture, kOutboundColour));
    }
    if (!shown[k].complete) {
      gdImageFilledRectangle(picture, x, kPlotBottom + 1, x + 2 * bar - 1, kPlotBottom + 2,
                             colour(picture, kNoExitColour));
      int y = kPlotBottom - std::max(inbound, outbound) - kGlyph - 2;
      text_at(picture, x + bar - kGlyph / 2, std::max(y, kPlotTop - kGlyph - 2), kNoExitMark,
              kNoExitColour);
    }
  }
  draw_labels(picture, shown, slot);
  if (shown.empty()) {
    constexpr std::string_view kNoDay = "no day to show";
    text_at(picture, (kChartWidth - static_cast<int>(kNoDay.size()) * kGlyph) / 2,
            (kPlotTop + kPlotBottom) / 2, kNoDay, kText);
  }
  return image;
}

std::string day_chart_section(const LogDays& days) {
  std::string html = "<h2>The last days</h2>\n<div class=\"days\">\n<figure class=\"chart\">\n";
  html += "<img src=\"" + std::string(kChartFile) +
          "\" alt=\"Inbound and outbound messages of each day\">\n</figure>\n";
  html += "<div class=\"day-table\">\n<table>\n<tr><th>Date</th><th class=\"number\">Runs</th>";
  for (const TotalKind& total : kTotals) {
    html += "<th class=\"number\">" + std::string(total.column_group) + "<br>" +
            std::string(total.column_heading) + "</th>";
  }
  html += "<th>First</th><th>Last</th></tr>\n";
  // The rows add up to the totals: those before the days shown come first.
  constexpr std::string_view kNoTimes = "<td></td><td></td>";
  if (days.before_first_run) {
    html += table_row(kBeforeLabel, "", *days.before_first_run, kNoTimes);
  }
  if (days.earlier_days > 0) {
    html += table_row(kEarlierLabel, std::to_string(days.earlier_runs), days.earlier, kNoTimes);
  }
  for (const LogDay& day : days.days) {
    html += day_row(day);
  }
  return html + "</table>\n</div>\n</div>\n";
}

}  // namespace quorveld
