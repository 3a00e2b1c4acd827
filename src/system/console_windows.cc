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

// A closed pipe, a full disk or a vanished console: nobody is left to tell,
// and the run's result is its exit code.
void write_to(DWORD which, std::string_view bytes) {
  HANDLE handle = ::GetStdHandle(which);
  static_cast<void>(is_console(handle) ? write_all(handle, bytes)
                                       : write_with_line_ends(handle, bytes));
}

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

void write_to_standard_output(std::string_view bytes) {
  write_to(STD_OUTPUT_HANDLE, bytes);
}

void write_standard_error(std::string_view bytes) {
  write_to(STD_ERROR_HANDLE, bytes);
}
}  // namespace quorveld
