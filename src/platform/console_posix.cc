// The console on a POSIX system: standard output, with VT100 sequences when
// it is a terminal and honouring NO_COLOR.
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/native_console.h"
#include "platform/plain_console.h"
#include "platform/terminal_console.h"

namespace quorveld {
namespace {

void write_to_standard_output(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return;  // Nobody is left to tell; the run's result is its exit code.
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

// The coarse clock costs a memory read, and its few milliseconds of
// resolution are plenty for limiting repaints.
std::int64_t milliseconds_now() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool colour_wanted() {
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour == nullptr || no_colour[0] == '\0';
}

}  // namespace

std::unique_ptr<Console> open_native_console() {
  if (::isatty(STDOUT_FILENO)) {
    return std::make_unique<TerminalConsole>(write_to_standard_output, milliseconds_now,
                                             colour_wanted());
  }
  return std::make_unique<PlainConsole>(write_to_standard_output);
}

}  // namespace quorveld
