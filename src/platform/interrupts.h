// How the process meets interrupts and the lack of memory.
#pragma once

#include <string_view>

namespace quorveld {

// Interrupts (SIGINT, SIGTERM, SIGHUP) put the terminal back and end the
// process at once with 128 plus the signal's number; a broken pipe on
// standard output is ignored; running out of memory says so on standard
// error and ends the process with exit code 1.
void install_interrupt_handlers();

// While one lives, interrupts wait; they take effect when it goes.
class DeferredInterrupts {
 public:
  DeferredInterrupts();
  ~DeferredInterrupts();
  DeferredInterrupts(const DeferredInterrupts&) = delete;
  DeferredInterrupts& operator=(const DeferredInterrupts&) = delete;
};

// What an interrupt writes to standard output to put the terminal back.
void set_terminal_restore(std::string_view bytes);

}  // namespace quorveld
