// Interrupts on Windows are console events, delivered on a thread of their
// own: Ctrl-C and Ctrl-Break end the run as SIGINT does on POSIX (exit code
// 130), a closed console window as SIGHUP (129), a log-off or shut-down as
// SIGTERM (143). The console is put back first. While interrupts are
// deferred (the bulletins being replaced) the event's thread waits, so a
// bulletin is never left half new.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <new>

#include "platform/console_windows.h"
#include "platform/interrupts.h"

namespace quorveld {
namespace {

struct PreparedBytes {
  char bytes[kTerminalRestoreCapacity] = {};
  std::size_t size = 0;

  void set(std::string_view text) {
    size = std::min(text.size(), sizeof bytes);
    std::copy_n(text.data(), size, bytes);
  }
};

// Two buffers: set_terminal_restore() fills the one the event's thread does
// not read, then makes it the current one.
PreparedBytes terminal_restore[2];
std::atomic<int> current_restore{0};

constexpr std::size_t kOutOfMemoryCapacity = 80;
char out_of_memory_line[kOutOfMemoryCapacity];
std::size_t out_of_memory_size = 0;

// Held while interrupts are deferred. An event takes it and never gives it
// back, so it waits for the deferral to end and then ends the process.
SRWLOCK deferral = SRWLOCK_INIT;
int deferral_depth = 0;  // touched only by the run's own thread

void write_to(DWORD which, const char* bytes, std::size_t size) {
  DWORD put = 0;
  ::WriteFile(::GetStdHandle(which), bytes, static_cast<DWORD>(size), &put, nullptr);
}

void put_terminal_back() {
  const PreparedBytes& restore = terminal_restore[current_restore.load(std::memory_order_acquire)];
  write_to(STD_OUTPUT_HANDLE, restore.bytes, restore.size);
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
  write_to(STD_ERROR_HANDLE, out_of_memory_line, out_of_memory_size);
  ::ExitProcess(1);
}

}  // namespace

void install_interrupt_handlers(std::string_view program_name) {
  std::string_view tail = ": out of memory\n";
  std::size_t name_size = std::min(program_name.size(), kOutOfMemoryCapacity - tail.size());
  std::copy_n(program_name.data(), name_size, out_of_memory_line);
  std::copy(tail.begin(), tail.end(), out_of_memory_line + name_size);
  out_of_memory_size = name_size + tail.size();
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

void set_terminal_restore(std::string_view bytes) {
  int spare = 1 - current_restore.load(std::memory_order_relaxed);
  terminal_restore[spare].set(bytes);
  current_restore.store(spare, std::memory_order_release);
}

}  // namespace quorveld
