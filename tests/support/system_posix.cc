#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/program.h"
#include "support/system.h"

namespace quorveld::testing_support {

HeldFile::HeldFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  handle_ = fd;
  held_ = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
}

HeldFile::~HeldFile() {
  if (handle_ >= 0) {
    ::close(static_cast<int>(handle_));
  }
}

std::string full_device() {
  return "/dev/full";
}

TerminalRun run_on_a_terminal(const std::string& folder, const std::string& arguments,
                              const std::string& environment) {
  TerminalRun run;
  if (std::system("command -v script >/dev/null 2>&1") != 0) {
    return run;
  }
  const std::string output = folder + "/.terminal-output";
  std::string command = "cd '" + folder + "' && " + environment + " script -qec \"" +
                        program_command() + " " + arguments + "\" /dev/null > '" + output + "'";
  int status = run_shell(command);
  run.made = true;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(output, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  run.output = bytes.str();
  std::filesystem::remove(output);
  return run;
}

bool same_error_line(const std::string& expected, const std::string& actual) {
  return actual == expected;
}

}  // namespace quorveld::testing_support
