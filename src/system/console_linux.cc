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

// The first error of a write to standard output, and whether anything was
// written to it at all.
int standard_output_error = 0;
bool standard_output_written = false;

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

// A closed pipe (EPIPE, with SIGPIPE ignored), a full disk or a vanished
// terminal: the bytes are lost, and close_standard_output() says so.
void write_to_standard_output(std::string_view bytes) {
  standard_output_written = standard_output_written || !bytes.empty();
  int error = write_all(STDOUT_FILENO, bytes);
  standard_output_error = standard_output_error != 0 ? standard_output_error : error;
}

// Nobody is left to tell of a failure here: the exit code says it all.
void write_standard_error(std::string_view bytes) {
  write_all(STDERR_FILENO, bytes);
}

// A close can lose only what was written: a standard output that was closed
// before the program started, or that fails to close with nothing written
// to it (--output puts the table in a file), loses nothing. After an
// interrupted close the descriptor is gone all the same, with nothing
// reported lost.
StandardOutputFate close_standard_output() {
  int error = standard_output_error;
  if (error == 0 && ::close(STDOUT_FILENO) != 0 && errno != EINTR && standard_output_written) {
    error = errno;
  }
  if (error == 0) {
    return {};
  }
  return {Status::from_errno(Operation::kWrite, kStandardOutputName, error), error == EPIPE};
}

}  // namespace quorveld
