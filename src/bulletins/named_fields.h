// What every bulletin is drawn from, made once per run from the configuration
// and the log: the totals under their names (kTotals), the titles, the period
// and its parts, the runs and the days, and the colours and texts the
// built-in bulletins dress them in. A writer takes what it draws from this
// one set and nothing else, so a new total, a new bulletin or a sysop's
// template is one entry where it is listed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/config.h"
#include "input/log_days.h"
#include "input/log_stats.h"
#include "input/totals.h"

namespace quorveld {

// The seven totals, in the order of kTotals, each named by its entry's name.
using TotalValues = std::array<std::int64_t, kTotals.size()>;

// One day of the log.
struct NamedDay {
  std::string date;
  std::int64_t runs = 0;
  TotalValues totals{};
};

struct NamedFields {
  TotalValues totals{};
  std::string title1;
  std::string title2;
  // As the built-in bulletins write it, and its four parts.
  std::string period;
  std::string first_date;
  std::string first_time;
  std::string last_date;
  std::string last_time;
  // The runs the totals count, and the days the command counted them by
  // (a run counts its days only with --since or --until).
  std::int64_t runs = 0;
  std::int64_t days = 0;
  // Those days, the latest first.
  std::vector<NamedDay> latest_days;

  // What the built-in bulletins draw them in: the colour pairs, and the
  // sysop's lines above and below, none where they are NONE.
  ColourTable colours;
  std::optional<std::string> top_text;
  std::optional<std::string> bottom_text;
};

// The fields of the totals and the period of `stats`, the runs and days of
// `days`, and the titles, colours and texts of `config`.
NamedFields named_fields(const Config& config, const LogStats& stats, const LogDays& days = {});

}  // namespace quorveld
