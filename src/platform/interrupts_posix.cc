#include <signal.h>

#include "platform/interrupts.h"

namespace quorveld {

void install_interrupt_handlers() {
  ::signal(SIGPIPE, SIG_IGN);
}

DeferredInterrupts::DeferredInterrupts() {}
DeferredInterrupts::~DeferredInterrupts() {}

void set_terminal_restore(std::string_view) {}

}  // namespace quorveld
