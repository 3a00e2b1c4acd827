// The arguments on Windows. argv is already in the ANSI code page, with every
// character outside it replaced by its nearest look-alike or a question mark,
// which is a different file name; so the UTF-16 command line is split again
// and each argument converted to the OEM code page, checked to come back
// unchanged.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <memory>

#include "system/command_line.h"
#include "system/windows_text.h"

namespace quorveld {
namespace {

struct LocalFreeDeleter {
  void operator()(LPWSTR* words) const { ::LocalFree(words); }
};

}  // namespace

Status command_line_arguments(int, char**, std::vector<std::string>* arguments) {
  int count = 0;
  std::unique_ptr<LPWSTR, LocalFreeDeleter> words(
      ::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (words == nullptr) {
    return Status::failure(Operation::kReadCommandLine, "the command line",
                           system_message(::GetLastError()));
  }
  arguments->clear();
  for (int i = 1; i < count; ++i) {
    std::string argument;
    if (!to_oem_code_page(words.get()[i], &argument)) {
      return Status::failure(Operation::kReadCommandLine, "argument " + std::to_string(i),
                             "a character that the OEM code page cannot hold");
    }
    arguments->push_back(std::move(argument));
  }
  return Status::success();
}

}  // namespace quorveld
