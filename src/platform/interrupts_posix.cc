// Interrupts on a POSIX system. A handler may only call async-signal-safe
// functions, so everything it writes is prepared beforehand in static
// buffers, and it ends the process with _exit().
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <new>

#include "platform/interrupts.h"

namespace quorveld {
namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

struct PreparedBytes {
  char bytes[kTerminalRestoreCapacity] = {};
  std::size_t size = 0;

  void set(std::string_view text) {
    size = std::min(text.size(), sizeof bytes);
    std::copy_n(text.data(), size, bytes);
  }
};

// Two buffers: set_terminal_restore() fills the one the handler does not
// read, then makes it the current one, so a signal arriving in between
// still finds the old bytes whole.
PreparedBytes terminal_restore[2];
std::atomic<int> current_restore{0};
static_assert(std::atomic<int>::is_always_lock_free, "read by a signal handler");

constexpr std::size_t kOutOfMemoryCapacity = 80;
char out_of_memory_line[kOutOfMemoryCapacity];
std::size_t out_of_memory_size = 0;

// The signal mask from before the outermost deferral, and how deeply
// deferrals are nested.
sigset_t mask_before_deferral;
int deferral_depth = 0;

void write_fully(int descriptor, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t put = ::write(descriptor, bytes, size);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return;
    }
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
}

void put_terminal_back() {
  const PreparedBytes& restore = terminal_restore[current_restore.load(std::memory_order_acquire)];
  write_fully(STDOUT_FILENO, restore.bytes, restore.size);
}

extern "C" void on_interrupt(int signal_number) {
  put_terminal_back();
  ::_exit(128 + signal_number);
}

// Called by operator new when an allocation fails; the program has no
// exceptions to throw, so it ends here.
void on_out_of_memory() {
  put_terminal_back();
  write_fully(STDERR_FILENO, out_of_memory_line, out_of_memory_size);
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
  std::string_view tail = ": out of memory\n";
  std::size_t name_size = std::min(program_name.size(), kOutOfMemoryCapacity - tail.size());
  std::copy_n(program_name.data(), name_size, out_of_memory_line);
  std::copy(tail.begin(), tail.end(), out_of_memory_line + name_size);
  out_of_memory_size = name_size + tail.size();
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

void set_terminal_restore(std::string_view bytes) {
  int spare = 1 - current_restore.load(std::memory_order_relaxed);
  terminal_restore[spare].set(bytes);
  current_restore.store(spare, std::memory_order_release);
}

}  // namespace quorveld
