// Interrupts on a POSIX system. A handler may only call async-signal-safe
// functions, so everything it writes is prepared beforehand in static
// buffers, and it ends the process with _exit().
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <new>

#include "system/interrupt_bytes.h"
#include "system/interrupts.h"
#include "system/posix_write.h"

namespace quorveld {

const std::string_view kInterruptionHelp =
    " Interrupted, it ends\n"
    "with 128 plus the signal's number and leaves every bulletin as it was.\n";
namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// The signal mask from before the outermost deferral, and how deeply
// deferrals are nested.
sigset_t mask_before_deferral;
int deferral_depth = 0;

void put_terminal_back() {
  // write_all calls only write(2), which a signal handler may.
  write_all(STDOUT_FILENO, terminal_restore_bytes());
}

extern "C" void on_interrupt(int signal_number) {
  put_terminal_back();
  ::_exit(128 + signal_number);
}

// Called by operator new when an allocation fails; the program has no
// exceptions to throw, so it ends here.
void on_out_of_memory() {
  put_terminal_back();
  write_all(STDERR_FILENO, out_of_memory_line());
  ::_exit(1);
}

sigset_t interrupt_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kInterrupts) {
    sigaddset(&set, signal_number);
  }
  return set;
}

void handle_unless_ignored(int signal_number) {
  struct sigaction before {};
  if (::sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  // While one interrupt puts the terminal back, the others wait; they never
  // come, since it ends the process.
  action.sa_mask = interrupt_set();
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_interrupt_handlers(std::string_view program_name) {
  prepare_out_of_memory_line(program_name);
  std::set_new_handler(on_out_of_memory);

  ::signal(SIGPIPE, SIG_IGN);
  for (int signal_number : kInterrupts) {
    handle_unless_ignored(signal_number);
  }
}

DeferredInterrupts::DeferredInterrupts() {
  if (deferral_depth++ == 0) {
    sigset_t interrupts = interrupt_set();
    ::sigprocmask(SIG_BLOCK, &interrupts, &mask_before_deferral);
  }
}

DeferredInterrupts::~DeferredInterrupts() {
  if (--deferral_depth == 0) {
    ::sigprocmask(SIG_SETMASK, &mask_before_deferral, nullptr);
  }
}

}  // namespace quorveld
