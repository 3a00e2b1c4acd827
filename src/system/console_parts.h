// What each system's console file (console_linux.cc, console_windows.cc)
// provides; native_console.cc makes the console of it.
#pragma once

#include <cstdint>

namespace quorveld {

// A clock for limiting repaints, in milliseconds from any start.
std::int64_t milliseconds_now();

// Whether standard output is a terminal that shows VT100 sequences (where
// the system has to be asked first, it has been asked).
bool standard_output_takes_sequences();

}  // namespace quorveld
