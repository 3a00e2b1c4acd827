// The quorveld command: writes the bulletin screens from the mail log.
#include <string>
#include <vector>

#include "app/preview_launcher.h"
#include "check/check.h"
#include "run/console_texts.h"
#include "run/run.h"
#include "run/status_screen.h"
#include "system/command_line.h"
#include "system/interrupts.h"
#include "system/native_console.h"
#include "system/native_file_system.h"
#include "system/standard_error.h"

namespace {

// --help and --version answer on standard output, byte for byte.
void print(std::string_view text) {
  quorveld::write_to_standard_output(text);
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything allocates (the arguments below do), for the run, the
  // check and the preview alike.
  quorveld::install_out_of_memory_handler(quorveld::kProgramName);
  std::vector<std::string> arguments;
  quorveld::Status taken = quorveld::command_line_arguments(argc, argv, &arguments);
  if (!taken.ok()) {
    quorveld::write_standard_error(quorveld::error_line(taken));
    // A configuration the check cannot even name is one a run would fail on.
    return !arguments.empty() && arguments[0] == "--check" ? 2 : 1;
  }
  if (arguments.size() == 1 && quorveld::is_help_option(arguments[0])) {
    print(quorveld::usage_text());
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    print("QUORVELD " + std::string(quorveld::kVersion) + "\n");
    return 0;
  }
  if (!arguments.empty() && arguments[0] == "--check") {
    return quorveld::check_command({arguments.begin() + 1, arguments.end()});
  }
  quorveld::install_interrupt_handlers(quorveld::kProgramName);
  if (!arguments.empty() && arguments[0] == quorveld::kPreviewOption) {
    return quorveld::launch_preview(arguments);
  }
  auto console = quorveld::open_native_console();
  auto files = quorveld::open_native_file_system();
  return quorveld::run(*console, *files, arguments, quorveld::write_standard_error);
}
