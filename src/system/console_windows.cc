// The console on Windows, and standard error: standard output, with VT100
// sequences when it is a console that accepts them, and honouring NO_COLOR.
// Bytes go out through WriteFile, with no C runtime text mode in between; a
// console moves to the next line on a line feed alone, and a file or a pipe
// gets CR LF, as every other text on Windows (cmd's own output, the
// bulletins) ends its lines.
#include <windows.h>

#include <cstdint>
#include <cstdlib>

#include "system/console_parts.h"
#include "system/console_windows.h"
#include "system/interrupts.h"
#include "system/native_console.h"
#include "system/standard_error.h"
#include "system/windows_files.h"
#include "system/windows_write.h"

namespace quorveld {
namespace {

// The console mode found at start, put back when the program ends.
struct SavedConsoleMode {
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD mode = 0;
  bool saved = false;
};

SavedConsoleMode& saved_console_mode() {
  static SavedConsoleMode saved;
  return saved;
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

// Writes `bytes` with every line feed that has no carriage return before it
// written as CR LF. Through a buffer of its own, so that it allocates
// nothing: the line about running out of memory goes this way too.
DWORD write_with_line_ends(HANDLE handle, std::string_view bytes) {
  char buffer[4096];
  std::size_t used = 0;
  char before = '\0';
  for (char byte : bytes) {
    if (used + 2 > sizeof buffer) {
      if (DWORD error = write_all(handle, std::string_view(buffer, used))) {
        return error;
      }
      used = 0;
    }
    if (byte == '\n' && before != '\r') {
      buffer[used++] = '\r';
    }
    buffer[used++] = byte;
    before = byte;
  }
  return write_all(handle, std::string_view(buffer, used));
}

// Returns 0, or the error of the write that failed.
DWORD write_to(DWORD which, std::string_view bytes) {
  HANDLE handle = ::GetStdHandle(which);
  return is_console(handle) ? write_all(handle, bytes) : write_with_line_ends(handle, bytes);
}

// The first error of a write to standard output.
DWORD standard_output_error = 0;

}  // namespace

std::int64_t milliseconds_now() {
  return static_cast<std::int64_t>(::GetTickCount64());
}

// A pipe, a file and NUL have no console mode; only a console is a terminal.
// The escape sequences work only once the console has been asked to process
// them; an old console that refuses gets the plain text.
bool standard_output_takes_sequences() {
  SavedConsoleMode& saved = saved_console_mode();
  if (saved.saved) {
    return true;
  }
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (out == INVALID_HANDLE_VALUE || out == nullptr || !::GetConsoleMode(out, &mode)) {
    return false;
  }
  if (!::SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    return false;
  }
  saved.handle = out;
  saved.mode = mode;
  saved.saved = true;
  std::atexit(restore_console_mode);
  return true;
}

void restore_console_mode() {
  SavedConsoleMode& saved = saved_console_mode();
  if (saved.saved) {
    ::SetConsoleMode(saved.handle, saved.mode);
  }
}

// A closed pipe, a full disk or a vanished console: the bytes are lost, and
// close_standard_output() says so. With nothing to write, nothing is tried,
// so a missing standard output fails only where it was needed.
void write_to_standard_output(std::string_view bytes) {
  if (!bytes.empty()) {
    DWORD error = write_to(STD_OUTPUT_HANDLE, bytes);
    standard_output_error = standard_output_error != 0 ? standard_output_error : error;
  }
}

// Nobody is left to tell of a failure here: the exit code says it all.
void write_standard_error(std::string_view bytes) {
  static_cast<void>(write_to(STD_ERROR_HANDLE, bytes));
}

// WriteFile keeps nothing back, so what did not reach standard output failed
// in its write; the handle is left to the end of the process.
StandardOutputFate close_standard_output() {
  DWORD error = standard_output_error;
  if (error == 0) {
    return {};
  }
  return {failure(Operation::kWrite, kStandardOutputName, error),
          error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE};
}
}  // namespace quorveld
