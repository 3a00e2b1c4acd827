// What `quorveld --days` and `quorveld --json` show: the configuration and
// the log read as a run reads them, the totals and the period the bulletins
// would show, and the days of the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/config.h"
#include "input/log_days.h"
#include "input/log_stats.h"

namespace quorveld {

struct DaysReport {
  std::string config_path;
  Config config;
  // The totals and the period of the runs counted: of the whole log, or
  // those --since and --until keep.
  LogStats stats;
  LogDays days;
};

// What the rows are called, by what they group: the unit ("day", "days"),
// the table's heading over them and the JSON's key of each row's name.
struct RowNames {
  std::string_view one;
  std::string_view several;
  std::string_view heading;
  std::string_view key;
};

inline const RowNames& row_names(DayGrouping group) {
  static constexpr RowNames kNames[] = {
      {"day", "days", "Date", "date"},
      {"week", "weeks", "Week", "week"},
      {"month", "months", "Month", "month"},
  };
  return kNames[static_cast<std::size_t>(group)];
}

}  // namespace quorveld
