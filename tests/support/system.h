// What the program tests need from the operating system, one file per
// system (system_posix.cc, system_windows.cc): another program holding a
// file, a full device, and the system's words for a fault.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorveld::testing_support {

// Holds a file the way another program on the board would while it writes
// it: with flock(LOCK_EX) on POSIX, with share mode 0 on Windows. The hold
// ends when the object goes.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path);
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile();
  bool held() const { return held_; }

 private:
  std::intptr_t handle_ = -1;
  bool held_ = false;
};

// What the program printed with a terminal for its standard output.
struct TerminalRun {
  bool made = false;  // false where no terminal can be made here
  int exit_code = -1;
  std::string output;
};

// Runs QUORVELD_BINARY in `folder` with `arguments` (words for the shell)
// and its standard output a terminal: through script(1) on POSIX, with the
// NAME=value words of `environment` put before it.
TerminalRun run_on_a_terminal(const std::string& folder, const std::string& arguments,
                              const std::string& environment);

// A device on which every write fails because it is full ("/dev/full"), or
// an empty string where the system has none.
std::string full_device();

// Whether `actual`, what the program wrote on standard error, says what
// `expected` says. The expected lines give POSIX's reasons; on Windows a
// system error's reason is in Windows' words, so there the line must agree
// up to the reason and give Windows' reason for the same fault.
bool same_error_line(const std::string& expected, const std::string& actual);

}  // namespace quorveld::testing_support
