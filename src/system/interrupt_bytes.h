// What the interrupt and out-of-memory handlers write, made ready beforehand,
// for the handlers of every system: a handler may not allocate, and must
// never find its bytes half written.
#pragma once

#include <string_view>

namespace quorveld {

// The bytes that put the terminal back, as set_terminal_restore() (in
// interrupts.h) last set them.
std::string_view terminal_restore_bytes();

// Prepares "NAME: out of memory" and its line end.
void prepare_out_of_memory_line(std::string_view program_name);
std::string_view out_of_memory_line();

}  // namespace quorveld
