#include "system/interrupt_bytes.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "system/interrupts.h"

namespace quorveld {
namespace {

template <std::size_t kCapacity>
struct PreparedBytes {
  char bytes[kCapacity] = {};
  std::size_t size = 0;

  // Keeps as much of `text` as fits, after `reserve` bytes left for what
  // comes after it.
  void set(std::string_view text, std::size_t reserve = 0) {
    size = std::min(text.size(), sizeof bytes - reserve);
    std::copy_n(text.data(), size, bytes);
  }
  void append(std::string_view text) {
    std::size_t added = std::min(text.size(), sizeof bytes - size);
    std::copy_n(text.data(), added, bytes + size);
    size += added;
  }
  std::string_view view() const { return std::string_view(bytes, size); }
};

// Two buffers: set_terminal_restore() fills the one a handler does not read,
// then makes it the current one, so an interrupt arriving in between still
// finds the old bytes whole.
PreparedBytes<kTerminalRestoreCapacity> terminal_restore[2];
std::atomic<int> current_restore{0};
static_assert(std::atomic<int>::is_always_lock_free, "read by a signal handler");

PreparedBytes<80> out_of_memory;

}  // namespace

void set_terminal_restore(std::string_view bytes) {
  int spare = 1 - current_restore.load(std::memory_order_relaxed);
  terminal_restore[spare].set(bytes);
  current_restore.store(spare, std::memory_order_release);
}

std::string_view terminal_restore_bytes() {
  return terminal_restore[current_restore.load(std::memory_order_acquire)].view();
}

void prepare_out_of_memory_line(std::string_view program_name) {
  // Nothing here allocates: memory may already be short.
  constexpr std::string_view kTail = ": out of memory\n";
  out_of_memory.set(program_name, kTail.size());
  out_of_memory.append(kTail);
}

std::string_view out_of_memory_line() {
  return out_of_memory.view();
}

}  // namespace quorveld
