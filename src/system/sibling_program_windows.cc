// Windows cannot replace a running process by another, so the sibling is
// started with this process's standard handles, waited for, and its exit
// code becomes this process's. Its name gets ".exe", and its arguments go
// over as UTF-16, converted from the OEM code page in which they came.
#include <windows.h>

#include "system/sibling_program.h"
#include "system/windows_text.h"

namespace quorveld {
namespace {

std::wstring own_folder() {
  std::wstring path(32768, L'\0');
  DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) {
    return {};
  }
  path.resize(length);
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace

Status run_sibling_program(const std::string& name, const std::vector<std::string>& arguments) {
  std::wstring folder = own_folder();
  std::wstring program;
  if (folder.empty() || !from_oem_code_page(name + ".exe", &program)) {
    return Status::failure(Operation::kFindProgram, name, "cannot find this program's folder");
  }
  std::wstring path = folder + program;
  std::wstring command = quoted_argument(path);
  for (const std::string& argument : arguments) {
    std::wstring wide;
    if (!from_oem_code_page(argument, &wide)) {
      return Status::failure(Operation::kStartProgram, argument, "not a name in the OEM code page");
    }
    command += L" " + quoted_argument(wide);
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!::CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
    DWORD error = ::GetLastError();
    bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    std::string shown;
    to_oem_code_page(path, &shown);
    return Status::failure(missing ? Operation::kFindProgram : Operation::kStartProgram, shown,
                           system_message(error));
  }
  ::CloseHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 1;
  ::GetExitCodeProcess(process.hProcess, &exit_code);
  ::ExitProcess(exit_code);
}

}  // namespace quorveld
