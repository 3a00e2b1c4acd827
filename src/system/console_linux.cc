// The console on a POSIX system, and standard error: standard output, with VT100 sequences when
// it is a terminal that understands them, and honouring NO_COLOR.
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "console/plain_console.h"
#include "console/terminal_console.h"
#include "system/interrupts.h"
#include "system/native_console.h"
#include "system/posix_write.h"
#include "system/standard_error.h"

namespace quorveld {
namespace {

// A closed pipe (EPIPE, with SIGPIPE ignored), a full disk or a vanished
// terminal: nobody is left to tell, and the run's result is its exit code.
void write_to(int fd, std::string_view bytes) {
  write_all(fd, bytes);
}

// The coarse clock costs a memory read, and its few milliseconds of
// resolution are plenty for limiting repaints.
std::int64_t milliseconds_now() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A terminal that names itself "dumb" (an editor's shell buffer, for one)
// shows escape sequences as text.
bool terminal_understands_escapes() {
  const char* term = std::getenv("TERM");
  return term == nullptr || std::string_view(term) != "dumb";
}

bool colour_wanted() {
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour == nullptr || no_colour[0] == '\0';
}

}  // namespace

void write_to_standard_output(std::string_view bytes) {
  write_to(STDOUT_FILENO, bytes);
}

bool standard_output_takes_colour() {
  return ::isatty(STDOUT_FILENO) && terminal_understands_escapes() && colour_wanted();
}

void write_standard_error(std::string_view bytes) {
  write_to(STDERR_FILENO, bytes);
}

std::unique_ptr<Console> open_native_console() {
  if (::isatty(STDOUT_FILENO) && terminal_understands_escapes()) {
    return std::make_unique<TerminalConsole>(write_to_standard_output, milliseconds_now,
                                             set_terminal_restore, colour_wanted());
  }
  return std::make_unique<PlainConsole>(write_to_standard_output);
}

}  // namespace quorveld
