// The preview's chart of the days: its size for any number of days, a bar
// as high as its count, the last 31 days only, the mark of a day whose last
// run did not end, and the table beside it on the page.
#include "preview/day_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "preview/gd_image.h"

namespace quorveld {
namespace {

constexpr int kInbound = 0x55FFFF;
constexpr int kOutbound = 0xFFFF55;
constexpr int kNoExit = 0xFF5555;

LogDay day(std::string date, std::int64_t inbound, std::int64_t outbound, bool complete = true) {
  LogDay made;
  made.date = std::move(date);
  made.runs = 1;
  made.counts.inbound = inbound;
  made.counts.outbound = outbound;
  made.first = "03:15:02";
  made.last = "03:15:17";
  made.complete = complete;
  return made;
}

// How many pixels of the picture below its legend (the top 24 rows) have the
// colour, in each column.
std::vector<int> column_counts(gdImagePtr image, int rgb) {
  std::vector<int> columns(static_cast<std::size_t>(gdImageSX(image)));
  for (int x = 0; x < gdImageSX(image); ++x) {
    for (int y = 24; y < gdImageSY(image); ++y) {
      columns[static_cast<std::size_t>(x)] += pixel_rgb(image, x, y) == rgb ? 1 : 0;
    }
  }
  return columns;
}

// The heights of the bars of one colour, left to right.
std::vector<int> bar_heights(gdImagePtr image, int rgb) {
  std::vector<int> heights;
  int last = 0;
  for (int count : column_counts(image, rgb)) {
    if (count != last && count > 0) {
      heights.push_back(count);
    }
    last = count;
  }
  return heights;
}

TEST(DayChart, HasOneSizeAndABarAsHighAsEachCount) {
  for (std::size_t days : {0, 1, 4, 31, 40}) {
    LogDays log;
    for (std::size_t k = 0; k < days; ++k) {
      log.days.push_back(day(std::to_string(10 + k % 20) + "Dec26", 100, 50));
    }
    GdImage chart = draw_day_chart(log);
    ASSERT_NE(chart, nullptr) << days;
    EXPECT_EQ(gdImageSX(chart.get()), kChartWidth) << days;
    EXPECT_EQ(gdImageSY(chart.get()), kChartHeight) << days;
    // A bar a day, of the last 31 days at most.
    EXPECT_EQ(bar_heights(chart.get(), kInbound).size(), std::min(days, kChartDays)) << days;
  }
}

// The bars are 200 pixels high at the scale's top, the largest count of
// either kind rounded up; a count above zero is never less than a pixel.
TEST(DayChart, TheScaleTakesEveryBarAndASmallCountStillShows) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::int64_t, std::int64_t>> days;  // inbound, outbound
    std::vector<int> inbound;
    std::vector<int> outbound;
  };
  const Case cases[] = {
      {"215 rounds up to 300", {{142, 61}, {0, 12}, {215, 83}}, {94, 143}, {40, 8, 55}},
      {"outbound above every inbound", {{100, 500}, {40, 250}}, {40, 16}, {200, 100}},
      {"one message beside thousands", {{1, 0}, {6000, 1}}, {1, 200}, {1}},
      {"below ten, an even top", {{7, 1}, {0, 0}}, {175}, {25}},
      {"one message alone", {{1, 1}}, {100}, {100}},
  };
  for (const Case& c : cases) {
    LogDays log;
    for (auto [inbound, outbound] : c.days) {
      log.days.push_back(day("21Dec26", inbound, outbound));
    }
    GdImage chart = draw_day_chart(log);
    ASSERT_NE(chart, nullptr) << c.name;
    EXPECT_EQ(bar_heights(chart.get(), kInbound), c.inbound) << c.name;
    EXPECT_EQ(bar_heights(chart.get(), kOutbound), c.outbound) << c.name;
  }
}

TEST(DayChart, MarksADayWhoseLastRunHasNoExitLine) {
  LogDays log;
  log.days = {day("21Dec26", 142, 61), day("22Dec26", 97, 42)};
  GdImage ended = draw_day_chart(log);
  log.days.back().complete = false;
  GdImage stopped = draw_day_chart(log);
  auto red = [](gdImagePtr image) {
    int count = 0;
    for (int pixels : column_counts(image, kNoExit)) {
      count += pixels;
    }
    return count;
  };
  EXPECT_EQ(red(ended.get()), 0);
  EXPECT_GT(red(stopped.get()), 20);
}

// The table's rows: the counts before the first run and the days before
// those shown first, as the table of --days has them, then the days.
TEST(DayChart, ThePageGetsThePictureAndATableOfTheDays) {
  LogDays log;
  log.days = {day("21Dec26", 142, 61), day("22Dec26", 97, 42, false)};
  std::string html = day_chart_section(log);
  EXPECT_NE(html.find("<img src=\"days.png\""), std::string::npos) << html;
  const std::string rows =
      "<tr><td>21Dec26</td><td class=\"number\">1</td><td class=\"number\">"
      "142</td><td class=\"number\">61</td>";
  EXPECT_NE(html.find("</th></tr>\n" + rows), std::string::npos) << html;
  EXPECT_NE(html.find("03:15:17 <span class=\"fails\">no exit line</span></td></tr>\n</table>"),
            std::string::npos)
      << html;

  log.before_first_run = MessageCounts{};
  log.before_first_run->echomail_imported = 3;
  log.earlier_days = 40;
  log.earlier_runs = 45;
  log.earlier.inbound = 9000;
  html = day_chart_section(log);
  EXPECT_NE(html.find("</th></tr>\n"
                      "<tr><td>Before</td><td class=\"number\"></td><td class=\"number\">0</td>"
                      "<td class=\"number\">0</td><td class=\"number\">3</td>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<td class=\"number\">0</td><td></td><td></td></tr>\n"
                      "<tr><td>Earlier</td><td class=\"number\">45</td><td class=\"number\">"
                      "9000</td><td class=\"number\">0</td>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<td></td><td></td></tr>\n" + rows), std::string::npos) << html;
}

}  // namespace
}  // namespace quorveld
