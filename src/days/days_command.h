// `quorveld --days[=N] [CONFIG]` and `quorveld --json[=N] [CONFIG]`: the
// configuration and the log read as a run reads them, nothing written, and
// the last N days of the log shown on standard output, as a table or as
// JSON.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "input/log_dates.h"
#include "run/run.h"
#include "system/file_system.h"

namespace quorveld {

enum class DaysForm { kTable, kJson };

// The days each form shows when no number is given.
inline constexpr std::size_t kTableDays = 14;
inline constexpr std::size_t kJsonDays = 31;

struct DaysRequest {
  DaysForm form = DaysForm::kTable;
  std::size_t days = kTableDays;      // 1 to kMostDaysKept
  std::vector<std::string> operands;  // the configuration's path, as a run takes it
  std::optional<Since> since;
};

struct DaysOutcome {
  std::string output;  // for standard output; empty after a failure
  int exit_code = 0;   // 0, or 1 where a run's reading would fail
};

// A failure, and a note that the log is switched off, go to `standard_error`
// as a run tells them.
DaysOutcome show_days(FileSystem& files, const DaysRequest& request,
                      const ErrorSink& standard_error);

// The command on this machine's files. Returns the exit code.
int days_command(const DaysRequest& request);

}  // namespace quorveld
