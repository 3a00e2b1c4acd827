/*
 * Hands the preview to a sibling program with the arguments unchanged. A missing program gives
 * exit code 2; any other return from the call prints its status message and gives 1.
 */
#include "run/preview_command.h"

#include "platform/sibling_program.h"
#include "platform/standard_error.h"
#include "run/console_texts.h"

namespace quorveld {

int run_preview_command(const std::vector<std::string>& arguments) {
  bool missing = false;
  Status started = run_sibling_program(std::string(kPreviewProgram), arguments, &missing);
  if (missing) {
    write_standard_error(std::string(kProgramName) +
                         ": this build has no preview (libansilove not found)\n");
    return 2;
  }
  write_standard_error(std::string(kProgramName) + ": " + started.message() + "\n");
  return 1;
}

}  // namespace quorveld
