// The console of the machine the program runs on: a terminal view when
// standard output is a terminal, the plain-text view otherwise.
#pragma once

#include <memory>
#include <string_view>

#include "console/console.h"

namespace quorveld {

std::unique_ptr<Console> open_native_console();

// Whether text written to standard output may carry colour sequences: it is
// a terminal and NO_COLOR is not set.
bool standard_output_takes_colour();

// Writes all of `bytes` to standard output, as far as anyone is reading it.
void write_to_standard_output(std::string_view bytes);

}  // namespace quorveld
