/*
 * Every return from run_sibling_program is a failed start, so the code after the call only picks
 * the message and the exit code.
 */
#include "app/preview_launcher.h"

#include "run/console_texts.h"
#include "system/sibling_program.h"
#include "system/standard_error.h"

namespace quorveld {

int launch_preview(const std::vector<std::string>& arguments) {
  Status started = run_sibling_program(std::string(kPreviewProgram), arguments);
  // Only the operation tells a missing program from one that fails to start.
  if (started.operation() == Operation::kFindProgram) {
    write_standard_error(std::string(kProgramName) +
                         ": this build has no preview (libansilove not found)\n");
    return 2;
  }
  write_standard_error(std::string(kProgramName) + ": " + started.message() + "\n");
  return 1;
}

}  // namespace quorveld
