// quorveld-preview: the preview of `quorveld --preview DIR [CONFIG]`, which
// quorveld starts with the same arguments.
#include <string>
#include <vector>

#include "preview/preview.h"
#include "run/console_texts.h"
#include "run/standard_output.h"
#include "system/interrupts.h"

int main(int argc, char** argv) {
  // Before anything allocates, the arguments included.
  quorveld::install_out_of_memory_handler(quorveld::kProgramName);
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  quorveld::install_interrupt_handlers(quorveld::kProgramName);
  return quorveld::finish_standard_output(quorveld::run_preview_program(arguments),
                                          quorveld::LostOutput::kFails);
}
