// `quorveld --check [CONFIG]`: explains a configuration value by value, says
// what a run would read and write, and lists what is probably wrong, without
// opening anything for writing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/path_mistakes.h"
#include "input/log_dates.h"
#include "system/file_system.h"

namespace quorveld {

struct CheckOutcome {
  std::string report;
  int exit_code = 0;  // 0 without findings, 1 with only warnings, 2 when a run would fail
};

// Checks the configuration that a run given `arguments` (those after
// "--check" and its options) would read: the one argument, or QUORVELD.CFG.
// `start_folder` is the folder the run would start in, which relative paths
// are taken from. With `dates`, the log is counted as a run with --since or
// --until counts it. `today`, where known, is the date the log's last one is
// held to. `environment`, where given, tells what a path's "~" and variables
// stand for.
CheckOutcome check_configuration(FileSystem& files, const std::vector<std::string>& arguments,
                                 bool colour, const std::string& start_folder,
                                 const DateRange& dates = {},
                                 const std::optional<CalendarDate>& today = std::nullopt,
                                 const Environment& environment = nullptr);

// The command on this machine's files, on `today` (by its clock): prints the
// report on standard output, in colour on a terminal, and returns the exit
// code.
int check_command(const std::vector<std::string>& arguments, const DateRange& dates,
                  const CalendarDate& today);

}  // namespace quorveld
