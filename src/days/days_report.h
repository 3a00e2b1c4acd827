// What `quorveld --days` and `quorveld --json` show: the configuration and
// the log read as a run reads them, the totals and the period the bulletins
// would show, and the days of the log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "input/config.h"
#include "input/log_days.h"
#include "input/log_stats.h"

namespace quorveld {

struct DaysReport {
  std::string config_path;
  Config config;
  // The totals and the period of the runs counted: of the whole log, or
  // those --since keeps.
  LogStats stats;
  LogDays days;
  std::optional<Since> since;
};

}  // namespace quorveld
