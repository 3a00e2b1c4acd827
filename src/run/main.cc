// The quorveld command: writes the bulletin screens from the mail log.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/native_console.h"
#include "platform/native_file_system.h"
#include "run/console_texts.h"
#include "run/run.h"

// Answers a lone help or version option on standard output and returns 0 before any console is
// opened. Other command lines go to run with the native console and file system, and its result
// becomes the exit code.
int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (arguments.size() == 1 && (arguments[0] == "-h" || arguments[0] == "--help")) {
    std::fwrite(quorveld::kUsage.data(), 1, quorveld::kUsage.size(), stdout);
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::printf("QUORVELD %.*s\n", static_cast<int>(quorveld::kVersion.size()),
                quorveld::kVersion.data());
    return 0;
  }
  auto console = quorveld::open_native_console();
  auto files = quorveld::open_native_file_system();
  return quorveld::run(*console, *files, arguments);
}
