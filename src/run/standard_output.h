// The end of every command: standard output is closed, and what was written
// to it and lost is said on standard error
// ("quorveld: standard output: cannot write: No space left on device").
#pragma once

namespace quorveld {

// Whether losing standard output fails the command.
enum class LostOutput {
  // The output was what the command was for (--json, --check, --help, the
  // preview's console): its exit code is at least 1, as coreutils' are.
  kFails,
  // The output is a run's console, which decides nothing of the bulletins:
  // the exit code stays the run's, so that 0 still means every bulletin is
  // tonight's. A reader that went away (`quorveld | head`) is passed over.
  kIsSaid,
};

// Closes standard output, says on standard error what it lost, and returns
// the command's exit code as `lost` makes it.
int finish_standard_output(int exit_code, LostOutput lost);

}  // namespace quorveld
