// The console of the machine the program runs on: a terminal view when
// standard output is a terminal, the plain-text view otherwise.
#pragma once

#include <memory>
#include <string_view>

#include "base/status.h"
#include "console/console.h"

namespace quorveld {

std::unique_ptr<Console> open_native_console();

// Whether text written to standard output may carry colour sequences: it is
// a terminal and NO_COLOR is not set.
bool standard_output_takes_colour();

// Writes all of `bytes` to standard output, as far as anyone is reading it.
// A failure is kept for close_standard_output(); later writes still go.
void write_to_standard_output(std::string_view bytes);

// How standard output took what was written to it, told once at the end: the
// first write that failed, or the close, where a file system tells a late
// failure only then ("standard output: cannot write: No space left on
// device"). `broken_pipe` says that the reader went away.
struct StandardOutputFate {
  Status status;
  bool broken_pipe = false;
};
inline constexpr const char* kStandardOutputName = "standard output";
StandardOutputFate close_standard_output();

}  // namespace quorveld
