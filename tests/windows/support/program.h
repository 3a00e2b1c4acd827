// Runs the real quorveld.exe in a temporary folder of its own, with standard
// output a pipe (so not a console), and reads back what it left. The Windows
// counterpart of tests/support/program.h, found first on the include path of
// a Windows build: the program is started with CreateProcessW, no shell.
#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "system/windows_text.h"

namespace quorveld::testing_support {

struct ProgramResult {
  int exit_code = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Windows handles closed when the object goes.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { reset(); }
  HANDLE get() const { return handle_; }
  HANDLE* out() { return &handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  void reset() {
    if (valid()) {
      ::CloseHandle(handle_);
    }
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

inline std::wstring oem_to_wide(const std::string& bytes) {
  std::wstring out(bytes.size(), L'\0');
  int length = ::MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                     out.data(), static_cast<int>(out.size()));
  out.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return out;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> made = 0;
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("quorveld-test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    path_ = path.string();
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::string& path() const { return path_; }
  std::string path(const std::string& name) const { return path_ + "/" + name; }

  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  std::string get(const std::string& name) const { return read_file(path(name)); }
  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // Runs the program here with `arguments`; `environment` holds NAME=value
  // words separated by spaces, added to this process's environment.
  ProgramResult run(const std::vector<std::string>& arguments = {},
                    const std::string& environment = "") const {
    std::vector<std::wstring> wide;
    for (const std::string& argument : arguments) {
      wide.push_back(oem_to_wide(argument));
    }
    return run_wide(wide, environment);
  }

  // The same with arguments in UTF-16, as a Windows command line holds them.
  ProgramResult run_wide(const std::vector<std::wstring>& arguments,
                         const std::string& environment = "") const {
    return launch(arguments, environment, false);
  }

  // Runs the program with a standard output whose reading end is already
  // closed, as `quorveld | true` gives it.
  ProgramResult run_with_output_closed(const std::vector<std::string>& arguments = {}) const {
    std::vector<std::wstring> wide;
    for (const std::string& argument : arguments) {
      wide.push_back(oem_to_wide(argument));
    }
    return launch(wide, "", true);
  }

 private:
  ProgramResult launch(const std::vector<std::wstring>& arguments, const std::string& environment,
                       bool output_closed) const {
    std::wstring command = quoted_argument(oem_to_wide(QUORVELD_BINARY));
    for (const std::wstring& argument : arguments) {
      command += L" " + quoted_argument(argument);
    }
    ProgramResult result;
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    OwnedHandle read_end;
    OwnedHandle write_end;
    if (!::CreatePipe(read_end.out(), write_end.out(), &inheritable, 0) ||
        !::SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0)) {
      return result;
    }
    if (output_closed) {
      read_end.reset();
    }
    OwnedHandle nothing(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &inheritable, OPEN_EXISTING, 0, nullptr));
    // Standard error goes to a file beside the folder, not into it; one of
    // its own for each run, as runs may go on at once.
    static std::atomic<int> runs = 0;
    const std::string errors = path_ + ".stderr-" + std::to_string(++runs);
    OwnedHandle error_file(::CreateFileW(oem_to_wide(errors).c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                         nullptr));
    // The child inherits these three handles and no other, so a run started
    // at the same time from another thread does not keep this one's pipe
    // open.
    HANDLE inherited[] = {nothing.get(), write_end.get(), error_file.get()};
    SIZE_T list_size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
    std::vector<char> list_bytes(list_size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &list_size) ||
        !::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                     sizeof inherited, nullptr, nullptr)) {
      return result;
    }
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = nothing.get();
    startup.StartupInfo.hStdOutput = write_end.get();
    startup.StartupInfo.hStdError = error_file.get();
    startup.lpAttributeList = list;
    PROCESS_INFORMATION process = {};
    std::wstring folder = oem_to_wide(path_);
    std::vector<wchar_t> environment_block = environment_with(environment);
    BOOL started = ::CreateProcessW(
        nullptr, command.data(), nullptr, nullptr, TRUE,
        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
        environment_block.data(), folder.c_str(), &startup.StartupInfo, &process);
    ::DeleteProcThreadAttributeList(list);
    if (!started) {
      return result;
    }
    OwnedHandle child(process.hProcess);
    OwnedHandle thread(process.hThread);
    write_end.reset();  // so the read below ends when the child is gone
    error_file.reset();
    char buffer[4096];
    DWORD got = 0;
    while (read_end.valid() && ::ReadFile(read_end.get(), buffer, sizeof buffer, &got, nullptr) &&
           got > 0) {
      result.output.append(buffer, got);
    }
    DWORD code = 0;
    ::WaitForSingleObject(child.get(), INFINITE);
    if (::GetExitCodeProcess(child.get(), &code)) {
      result.exit_code = static_cast<int>(code);
    }
    result.errors = read_file(errors);
    std::error_code ignored;
    std::filesystem::remove(errors, ignored);
    return result;
  }

  static std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // This process's environment with `words` put first (the first of a name wins), as CreateProcessW
  // takes it: NAME=value strings, each ended by a zero, and one more zero.
  static std::vector<wchar_t> environment_with(const std::string& words) {
    std::vector<wchar_t> block;
    std::istringstream split(words);
    std::string word;
    while (split >> word) {
      std::wstring wide = oem_to_wide(word);
      block.insert(block.end(), wide.begin(), wide.end());
      block.push_back(L'\0');
    }
    wchar_t* own = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = own; entry != nullptr && *entry != L'\0';
         entry += std::wcslen(entry) + 1) {
      block.insert(block.end(), entry, entry + std::wcslen(entry) + 1);
    }
    ::FreeEnvironmentStringsW(own);
    block.push_back(L'\0');
    return block;
  }

  std::string path_;
};

}  // namespace quorveld::testing_support
