// The program tests' system services on Windows. Wine enforces sharing
// modes only between Windows processes, so the holder is this test process,
// a Windows program in the same Wine prefix as the program under test.
#include <windows.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "support/system.h"
#include "support/win32.h"
#include "system/windows_text.h"

namespace quorveld::testing_support {
namespace {

// Initialized before main. Programs started later inherit this process's environment and so the
// fixed time.
const bool kNowIsSet = SetEnvironmentVariableA("SOURCE_DATE_EPOCH", kTestsNow) != 0;

}  // namespace

HeldFile::HeldFile(const std::string& path) {
  // With share mode 0 another open of the file fails with a sharing violation until this handle is
  // closed. OPEN_EXISTING makes a missing file leave held_ false instead of creating it.
  HANDLE handle = ::CreateFileW(oem_to_wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  handle_ = as_integer(handle);
  held_ = handle != INVALID_HANDLE_VALUE;
}

HeldFile::~HeldFile() {
  if (held_) {
    ::CloseHandle(as_handle(handle_));
  }
}

bool make_hard_link(const std::string& link, const std::string& target) {
  return ::CreateHardLinkW(oem_to_wide(link).c_str(), oem_to_wide(target).c_str(), nullptr) != 0;
}

bool make_symbolic_link(const std::string&, const std::string&) {
  return false;
}

bool windows_names() {
  return true;
}

std::string file_size_limit(int) {
  return "";
}

std::string full_device() {
  return "";
}

std::string clock_set_to(const std::string&, std::string* why_not) {
  *why_not = "the tests set the clock with libfaketime, which Windows lacks";
  return "";
}

TerminalRun run_on_a_terminal(const std::string&, const std::string&, const std::string&) {
  TerminalRun run;
  run.why_not = "the tests make a terminal with script(1), which Windows lacks";
  return run;
}

bool same_error_line(const std::string& expected, const std::string& actual) {
  if (actual == expected) {
    return true;
  }
  const std::string held = "held by another program (";
  // One POSIX reason can have several Windows counterparts: a missing file, a missing folder and a
  // malformed name all stand for the first.
  const std::vector<std::pair<std::string, std::vector<std::string>>> reasons = {
      {"No such file or directory",
       {system_message(ERROR_FILE_NOT_FOUND), system_message(ERROR_PATH_NOT_FOUND),
        system_message(ERROR_INVALID_NAME)}},
      {held + "Resource temporarily unavailable)",
       {held + system_message(ERROR_SHARING_VIOLATION) + ")"}},
      {"No space left on device", {system_message(ERROR_DISK_FULL)}},
  };
  for (const auto& [posix, windows] : reasons) {
    const std::string ending = ": " + posix + "\n";
    if (!expected.ends_with(ending)) {
      continue;
    }
    // For "OUT.ASC: cannot write: No space left on device\n" this keeps "OUT.ASC: cannot write: ",
    // and the actual line must be that text, the message of ERROR_DISK_FULL and a line feed.
    const std::string before = expected.substr(0, expected.size() - ending.size()) + ": ";
    for (const std::string& reason : windows) {
      if (actual == before + reason + "\n") {
        return true;
      }
    }
  }
  // Reached when no listed reason ends the expected line or none of its Windows wordings fits;
  // such a line had to match exactly.
  return false;
}

}  // namespace quorveld::testing_support
