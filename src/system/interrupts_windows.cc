// Interrupts on Windows are console events, delivered on a thread of their
// own: Ctrl-C and Ctrl-Break end the run as SIGINT does on POSIX (exit code
// 130), a closed console window as SIGHUP (129), a log-off or shut-down as
// SIGTERM (143). The console is put back first, and the files marked for
// removal removed. While interrupts are deferred (the bulletins being
// replaced) the event's thread waits, so a bulletin is never left half new.
#include <windows.h>

#include <iterator>
#include <new>

#include "system/console_windows.h"
#include "system/interrupt_bytes.h"
#include "system/interrupts.h"
#include "system/native_console.h"
#include "system/standard_error.h"
#include "system/windows_removals.h"

namespace quorveld {

const std::string_view kInterruptionHelp =
    "\nCtrl-C or Ctrl-Break ends a run with 130, closing its console window with\n"
    "129; either way every bulletin is left as it was, or every one tonight's\n"
    "once they are being replaced; no staged file stays behind.\n";
namespace {

// Held while interrupts are deferred. An event takes it and never gives it
// back, so it waits for the deferral to end and then ends the process.
SRWLOCK deferral = SRWLOCK_INIT;
int deferral_depth = 0;  // touched only by the run's own thread

// Each bulletin's staged file and its backup (kRemovalSlots). Guarded by
// `removals`.
struct RemovalSlot {
  bool marked = false;
  std::wstring path;
};
SRWLOCK removals = SRWLOCK_INIT;
RemovalSlot removal_slots[kRemovalSlots];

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
  remove_marked_files();
  ::ExitProcess(exit_code);
}

// Called by operator new when an allocation fails; the program has no
// exceptions to throw, so it ends here.
void on_out_of_memory() {
  put_terminal_back();
  remove_marked_files();
  write_standard_error(out_of_memory_line());
  ::ExitProcess(1);
}

}  // namespace

int mark_for_removal(const std::wstring& path) {
  std::wstring copy = path;  // allocated before the lock is taken
  ::AcquireSRWLockExclusive(&removals);
  int found = -1;
  for (int slot = 0; slot < static_cast<int>(std::size(removal_slots)) && found < 0; ++slot) {
    if (!removal_slots[slot].marked) {
      removal_slots[slot].marked = true;
      removal_slots[slot].path.swap(copy);
      found = slot;
    }
  }
  ::ReleaseSRWLockExclusive(&removals);
  return found;
}

void unmark_for_removal(int slot) {
  if (slot >= 0) {
    ::AcquireSRWLockExclusive(&removals);
    removal_slots[slot].marked = false;
    ::ReleaseSRWLockExclusive(&removals);
  }
}

// The lock is never given back: the process ends right after.
void remove_marked_files() {
  ::AcquireSRWLockExclusive(&removals);
  for (RemovalSlot& slot : removal_slots) {
    if (slot.marked) {
      ::DeleteFileW(slot.path.c_str());
    }
    slot.marked = false;
  }
}

void install_out_of_memory_handler(std::string_view program_name) {
  prepare_out_of_memory_line(program_name);
  std::set_new_handler(on_out_of_memory);
}

void install_interrupt_handlers(std::string_view program_name) {
  install_out_of_memory_handler(program_name);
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
