// Standard output and standard error on a POSIX system, and whether standard
// output is a terminal that understands VT100 sequences.
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "system/console_parts.h"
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

// A terminal that names itself "dumb" (an editor's shell buffer, for one)
// shows escape sequences as text.
bool terminal_understands_escapes() {
  const char* term = std::getenv("TERM");
  return term == nullptr || std::string_view(term) != "dumb";
}

}  // namespace

// The coarse clock costs a memory read, and its few milliseconds of
// resolution are plenty for limiting repaints.
std::int64_t milliseconds_now() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool standard_output_takes_sequences() {
  return ::isatty(STDOUT_FILENO) && terminal_understands_escapes();
}

void write_to_standard_output(std::string_view bytes) {
  write_to(STDOUT_FILENO, bytes);
}

void write_standard_error(std::string_view bytes) {
  write_to(STDERR_FILENO, bytes);
}

}  // namespace quorveld
