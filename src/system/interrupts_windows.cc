// Interrupts on Windows are console events, delivered on a thread of their
// own: Ctrl-C and Ctrl-Break end the run as SIGINT does on POSIX (exit code
// 130), a closed console window as SIGHUP (129), a log-off or shut-down as
// SIGTERM (143). The console is put back first. While interrupts are
// deferred (the bulletins being replaced) the event's thread waits, so a
// bulletin is never left half new.
#include <windows.h>

#include <new>

#include "system/console_windows.h"
#include "system/interrupt_bytes.h"
#include "system/interrupts.h"
#include "system/native_console.h"
#include "system/standard_error.h"

namespace quorveld {

const std::string_view kInterruptionHelp =
    "\nCtrl-C or Ctrl-Break ends a run with 130, closing its console window with\n"
    "129; either way every bulletin is left as it was.\n";
namespace {

// Held while interrupts are deferred. An event takes it and never gives it
// back, so it waits for the deferral to end and then ends the process.
SRWLOCK deferral = SRWLOCK_INIT;
int deferral_depth = 0;  // touched only by the run's own thread

void put_terminal_back() {
  // The event's thread may write as the run's thread does.
  write_to_standard_output(terminal_restore_bytes());
  restore_console_mode();
}

UINT exit_code_for(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return 130;
    case CTRL_CLOSE_EVENT:
      return 129;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      return 143;
    default:
      return 0;
  }
}

BOOL WINAPI on_console_event(DWORD event) {
  UINT exit_code = exit_code_for(event);
  if (exit_code == 0) {
    return FALSE;
  }
  ::AcquireSRWLockExclusive(&deferral);
  put_terminal_back();
  ::ExitProcess(exit_code);
}

// Called by operator new when an allocation fails; the program has no
// exceptions to throw, so it ends here.
void on_out_of_memory() {
  put_terminal_back();
  write_standard_error(out_of_memory_line());
  ::ExitProcess(1);
}

}  // namespace

void install_interrupt_handlers(std::string_view program_name) {
  prepare_out_of_memory_line(program_name);
  std::set_new_handler(on_out_of_memory);

  ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

DeferredInterrupts::DeferredInterrupts() {
  if (deferral_depth++ == 0) {
    ::AcquireSRWLockExclusive(&deferral);
  }
}

DeferredInterrupts::~DeferredInterrupts() {
  if (--deferral_depth == 0) {
    ::ReleaseSRWLockExclusive(&deferral);
  }
}

}  // namespace quorveld
