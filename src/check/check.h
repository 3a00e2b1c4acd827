// `quorveld --check [CONFIG]`: explains a configuration value by value, says
// what a run would read and write, and lists what is probably wrong, without
// opening anything for writing.
#pragma once

#include <string>
#include <vector>

#include "system/file_system.h"

namespace quorveld {

struct CheckOutcome {
  std::string report;
  int exit_code = 0;  // 0 without findings, 1 with only warnings, 2 when a run would fail
};

// Checks the configuration that a run given `arguments` (those after
// "--check") would read: the one argument, or QUORVELD.CFG. `start_folder` is
// the folder the run would start in, which relative paths are taken from.
CheckOutcome check_configuration(FileSystem& files, const std::vector<std::string>& arguments,
                                 bool colour, const std::string& start_folder);

// The command on this machine's files: prints the report on standard output,
// in colour on a terminal, and returns the exit code.
int check_command(const std::vector<std::string>& arguments);

}  // namespace quorveld
