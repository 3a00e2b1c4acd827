/*
 * Picks the console view for standard output and tells whether colour may go there. Both answers
 * rest on standard_output_takes_sequences; NO_COLOR takes away the colour but not the terminal
 * view.
 */
#include "system/native_console.h"

#include <cstdlib>

#include "console/plain_console.h"
#include "console/terminal_console.h"
#include "system/console_parts.h"
#include "system/interrupts.h"

namespace quorveld {
namespace {

// NO_COLOR set to anything but the empty string asks for no colour.
bool colour_wanted() {
  // getenv gives null for an unset variable, so that is tested before the first character is read.
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour == nullptr || no_colour[0] == '\0';
}

}  // namespace

std::unique_ptr<Console> open_native_console() {
  if (standard_output_takes_sequences()) {
    return std::make_unique<TerminalConsole>(write_to_standard_output, milliseconds_now,
                                             set_terminal_restore, colour_wanted());
  }
  return std::make_unique<PlainConsole>(write_to_standard_output);
}

bool standard_output_takes_colour() {
  return standard_output_takes_sequences() && colour_wanted();
}

}  // namespace quorveld
