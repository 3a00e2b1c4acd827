// What the codes of a sysop's template are filled with: tonight's totals,
// titles, period and runs, and the log's days. Whoever fills a template
// gives them; the filler takes nothing else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input/totals.h"

namespace quorveld {

// The seven totals, in the order of kTotals.
using TotalValues = std::array<std::int64_t, kTotals.size()>;

// One day of the log, as the codes of the days show it.
struct TemplateDay {
  std::string date;
  std::int64_t runs = 0;
  TotalValues totals{};
};

// A template names the days 1 to this, 1 the latest.
inline constexpr int kTemplateDays = 31;

struct TemplateValues {
  TotalValues totals{};
  std::string title1;
  std::string title2;
  // As the built-in bulletins write it, and its four parts.
  std::string period;
  std::string first_date;
  std::string first_time;
  std::string last_date;
  std::string last_time;
  std::int64_t runs = 0;
  std::int64_t days = 0;
  // The latest first: a template's day k is latest_days[k - 1] where there is
  // one.
  std::vector<TemplateDay> latest_days;
};

}  // namespace quorveld
