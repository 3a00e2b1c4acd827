// Runs the real quorveld.exe in a temporary folder of its own, with standard
// output a pipe (so not a console), and reads back what it left. The Windows
// counterpart of posix/support/program.h, which CMake puts on the include
// path of a Windows build instead: the program is started with
// CreateProcessW, no shell.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/time_limit.h"
#include "support/win32.h"
#include "system/windows_text.h"
#include "testing/scratch_folder.h"

namespace quorveld::testing_support {

// A pipe or a file gets its text with CR LF line ends on Windows: `output`
// and `errors` have them as LF, so that tests of both systems expect the same
// text, and the bytes as written are kept beside them.
struct ProgramResult {
  int exit_code = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
  std::string raw_output;
  std::string raw_errors;
};

// The text with every CR LF made LF.
inline std::string with_line_feeds(const std::string& text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
      out.push_back(text[at]);
    }
  }
  return out;
}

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

// This process's environment with `words` put first (the first of a name
// wins), as CreateProcessW takes it: NAME=value strings, each ended by a
// zero, and one more zero.
inline std::vector<wchar_t> environment_with(const std::string& words) {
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

// What is left of the time limit that began at `start`, in milliseconds.
inline DWORD milliseconds_left(std::chrono::steady_clock::time_point start) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      start + kProgramTimeLimit - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
}

// Reads what comes through `pipe` until every writer has closed it or the
// time limit that began at `start` has passed. A read only takes what is
// there, so it never waits past the limit.
inline void read_within_limit(HANDLE pipe, std::chrono::steady_clock::time_point start,
                              std::string* out) {
  char buffer[4096];
  DWORD available = 0;
  while (::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
    if (available == 0) {
      if (milliseconds_left(start) == 0) {
        return;
      }
      ::Sleep(1);
      continue;
    }
    DWORD got = 0;
    if (!::ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr)) {
      return;
    }
    out->append(buffer, got);
  }
}

// Starts the program in `folder` and waits for it, for the time limit at
// most: a program that outlives it is ended and the test fails.
inline ProgramResult launch(const ScratchFolder& folder, const std::vector<std::wstring>& arguments,
                            const std::string& environment, bool output_closed) {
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
  const std::string errors = folder.path() + ".stderr-" + std::to_string(++runs);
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
  std::wstring directory = oem_to_wide(folder.path());
  std::vector<wchar_t> environment_block = environment_with(environment);
  const auto start = std::chrono::steady_clock::now();
  // Wine on a busy machine now and then fails to start a process at once;
  // a few tries tell that from a program that cannot start.
  BOOL started = FALSE;
  DWORD why = 0;
  for (int tries = 0; tries < 3 && !started; ++tries) {
    if (tries > 0) {
      ::Sleep(200);
    }
    started = ::CreateProcessW(
        nullptr, command.data(), nullptr, nullptr, TRUE,
        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
        environment_block.data(), directory.c_str(), &startup.StartupInfo, &process);
    why = started ? 0 : ::GetLastError();
  }
  ::DeleteProcThreadAttributeList(list);
  if (!started) {
    ADD_FAILURE() << "cannot start: " << QUORVELD_BINARY << " (error " << why << ")";
    return result;
  }
  OwnedHandle child(process.hProcess);
  OwnedHandle thread(process.hThread);
  write_end.reset();  // so the read below ends when the child is gone
  error_file.reset();
  if (read_end.valid()) {
    read_within_limit(read_end.get(), start, &result.raw_output);
  }
  DWORD code = 0;
  if (::WaitForSingleObject(child.get(), milliseconds_left(start)) != WAIT_OBJECT_0) {
    ::TerminateProcess(child.get(), 1);
    ::WaitForSingleObject(child.get(), 10000);
    ADD_FAILURE() << "did not end within " << kProgramTimeLimit.count()
                  << " s and was ended: " << QUORVELD_BINARY << " in " << folder.path();
  } else if (::GetExitCodeProcess(child.get(), &code)) {
    result.exit_code = static_cast<int>(code);
  }
  result.raw_errors = read_whole_file(errors);
  result.output = with_line_feeds(result.raw_output);
  result.errors = with_line_feeds(result.raw_errors);
  std::error_code ignored;
  std::filesystem::remove(errors, ignored);
  return result;
}

inline std::vector<std::wstring> wide_words(const std::vector<std::string>& arguments) {
  std::vector<std::wstring> wide;
  for (const std::string& argument : arguments) {
    wide.push_back(oem_to_wide(argument));
  }
  return wide;
}

// Runs the program in `folder` with `arguments`; `environment` holds
// NAME=value words separated by spaces, added to this process's environment.
inline ProgramResult run_program(const ScratchFolder& folder,
                                 const std::vector<std::string>& arguments = {},
                                 const std::string& environment = "") {
  return launch(folder, wide_words(arguments), environment, false);
}

// The same with arguments in UTF-16, as a Windows command line holds them.
inline ProgramResult run_program_wide(const ScratchFolder& folder,
                                      const std::vector<std::wstring>& arguments,
                                      const std::string& environment = "") {
  return launch(folder, arguments, environment, false);
}

// Runs the program with a standard output whose reading end is already
// closed, as `quorveld | true` gives it.
inline ProgramResult run_program_with_output_closed(
    const ScratchFolder& folder, const std::vector<std::string>& arguments = {}) {
  return launch(folder, wide_words(arguments), "", true);
}

}  // namespace quorveld::testing_support
