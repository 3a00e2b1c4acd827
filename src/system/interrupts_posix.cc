// Interrupts on a POSIX system. A handler may only call async-signal-safe
// functions, so everything it writes is prepared beforehand in static
// buffers, and it ends the process with _exit().
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <iterator>
#include <new>

#include "system/interrupt_bytes.h"
#include "system/interrupts.h"
#include "system/posix_removals.h"
#include "system/posix_write.h"

namespace quorveld {

const std::string_view kInterruptionHelp =
    " Interrupted, it ends with 128 plus the signal's\n"
    "number and leaves every bulletin as it was, or every one tonight's once\n"
    "they are being replaced; no staged file stays behind.\n";
namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// The signal mask from before the outermost deferral, and how deeply
// deferrals are nested.
sigset_t mask_before_deferral;
int deferral_depth = 0;

// Each bulletin's staged file, and the name that keeps last night's content
// where the file system cannot swap two files (kRemovalSlots).
struct RemovalSlot {
  std::atomic<bool> marked{false};
  int folder = -1;
  dev_t device = 0;
  ino_t inode = 0;
  char name[NAME_MAX + 1] = {};
};
static_assert(std::atomic<bool>::is_always_lock_free, "read by a signal handler");
RemovalSlot removal_slots[kRemovalSlots];

void put_terminal_back() {
  // write_all calls only write(2), which a signal handler may.
  write_all(STDOUT_FILENO, terminal_restore_bytes());
}

extern "C" void on_interrupt(int signal_number) {
  put_terminal_back();
  remove_marked_files();
  ::_exit(128 + signal_number);
}

// Called by operator new when an allocation fails; the program has no
// exceptions to throw, so it ends here.
void on_out_of_memory() {
  put_terminal_back();
  remove_marked_files();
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

int mark_for_removal(int folder, std::string_view name, dev_t device, ino_t inode) {
  if (name.size() > NAME_MAX) {
    return -1;
  }
  for (int slot = 0; slot < static_cast<int>(std::size(removal_slots)); ++slot) {
    RemovalSlot& free = removal_slots[slot];
    if (free.marked.load()) {
      continue;
    }
    free.folder = folder;
    free.device = device;
    free.inode = inode;
    std::fill(std::begin(free.name), std::end(free.name), '\0');
    std::copy(name.begin(), name.end(), free.name);
    free.marked.store(true);
    return slot;
  }
  return -1;
}

void unmark_for_removal(int slot) {
  if (slot >= 0) {
    removal_slots[slot].marked.store(false);
  }
}

// Only what a signal handler may call: fstatat, unlinkat.
void remove_marked_files() {
  int saved_errno = errno;
  for (RemovalSlot& slot : removal_slots) {
    if (!slot.marked.load()) {
      continue;
    }
    struct stat info;
    if (::fstatat(slot.folder, slot.name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        info.st_dev == slot.device && info.st_ino == slot.inode && S_ISREG(info.st_mode)) {
      ::unlinkat(slot.folder, slot.name, 0);
    }
    slot.marked.store(false);
  }
  errno = saved_errno;
}

void install_out_of_memory_handler(std::string_view program_name) {
  prepare_out_of_memory_line(program_name);
  std::set_new_handler(on_out_of_memory);
}

void install_interrupt_handlers(std::string_view program_name) {
  install_out_of_memory_handler(program_name);
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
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
