// The quorveld command: writes the bulletin screens from the mail log, or
// carries out the command its first argument names (app/commands.h).
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "run/console_texts.h"
#include "run/status_screen.h"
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
  const quorveld::Command& command = quorveld::command_for(arguments);
  if (!taken.ok()) {
    quorveld::write_standard_error(quorveld::error_line(taken));
    return command.unreadable_exit_code;
  }
  quorveld::CommandLine line;
  if (std::optional<std::string> wrong = quorveld::take_command_line(command, arguments, &line)) {
    return quorveld::refuse_command_line(*wrong);
  }
  return quorveld::carry_out(command, line);
}
