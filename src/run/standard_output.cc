/*
 * Closes standard output and turns its fate into an exit code.
 */
#include "run/standard_output.h"

#include <algorithm>

#include "run/status_screen.h"
#include "system/native_console.h"
#include "system/standard_error.h"

namespace quorveld {

int finish_standard_output(int exit_code, LostOutput lost) {
  StandardOutputFate fate = close_standard_output();
  if (fate.status.ok() || (lost == LostOutput::kIsSaid && fate.broken_pipe)) {
    return exit_code;
  }
  write_standard_error(error_line(fate.status));
  // With kFails a 0 becomes 1, while a 2 stays 2; kIsSaid keeps either.
  return lost == LostOutput::kFails ? std::max(exit_code, 1) : exit_code;
}

}  // namespace quorveld
