// The quorveld command: writes the bulletin screens from the mail log, or
// carries out the command its arguments name (app/commands.h).
#include <optional>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "run/console_texts.h"
#include "run/status_screen.h"
#include "system/clock.h"
#include "system/command_line.h"
#include "system/interrupts.h"
#include "system/standard_error.h"

int main(int argc, char** argv) {
  // Before anything allocates (the arguments below do), for every command.
  quorveld::install_out_of_memory_handler(quorveld::kProgramName);
  std::vector<std::string> arguments;
  quorveld::Status taken = quorveld::command_line_arguments(argc, argv, &arguments);
  // Where an argument cannot be read, the arguments before it still name
  // the command.
  quorveld::ReadCommandLine read =
      quorveld::read_command_line(arguments, quorveld::local_date_today());
  if (!taken.ok()) {
    quorveld::write_standard_error(quorveld::error_line(taken));
    return read.command->unreadable_exit_code;
  }
  if (read.wrong) {
    return quorveld::refuse_command_line(*read.wrong);
  }
  return quorveld::carry_out(*read.command, read.line);
}
