// `quorveld --days[=N] [CONFIG]` and `quorveld --json[=N] [CONFIG]`: the
// configuration and the log read as a run reads them, and the last N days
// (or weeks, or months) of the log shown on standard output, as a table or
// as JSON; or, with --output, written whole into a file, which takes the old
// one's place as a bulletin does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "input/log_dates.h"
#include "input/log_days.h"
#include "run/run.h"
#include "system/file_system.h"

namespace quorveld {

enum class DaysForm { kTable, kJson };

// The days each form shows when no number is given.
inline constexpr std::size_t kTableDays = 14;
inline constexpr std::size_t kJsonDays = 31;

struct DaysRequest {
  DaysForm form = DaysForm::kTable;
  std::size_t days = kTableDays;      // 1 to kMostDaysKept rows
  std::vector<std::string> operands;  // the configuration's path, as a run takes it
  DateRange dates;
  DayGrouping group = DayGrouping::kDay;
  // The file to write in place of standard output.
  std::optional<std::string> output;
};

struct DaysOutcome {
  std::string output;  // for standard output; empty after a failure or with a file
  int exit_code = 0;   // 0, or 1 where a run's reading or the file's writing failed
  // Where the file to write is one the run reads or a bulletin: why, for
  // the command line's refusal. Nothing is written then.
  std::optional<std::string> refusal;
};

// A failure, and a note that the log is switched off, go to `standard_error`
// as a run tells them.
DaysOutcome show_days(FileSystem& files, const DaysRequest& request,
                      const ErrorSink& standard_error);

// The command on this machine's files: what goes to standard output
// written there.
DaysOutcome days_command(const DaysRequest& request);

}  // namespace quorveld
