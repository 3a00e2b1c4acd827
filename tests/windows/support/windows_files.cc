// The log stand-ins of support/system.h on Windows. They are Windows programs in the same Wine
// prefix as the program under test, which is where Wine enforces sharing modes.
#include <windows.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "support/system.h"
#include "support/win32.h"

namespace quorveld::testing_support {
namespace {

bool write_all(HANDLE handle, std::string_view bytes, OVERLAPPED* overlapped) {
  DWORD put = 0;
  if (!::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &put, overlapped)) {
    if (overlapped == nullptr || ::GetLastError() != ERROR_IO_PENDING ||
        !::GetOverlappedResult(handle, overlapped, &put, TRUE)) {
      return false;
    }
  }
  return put == bytes.size();
}

}  // namespace

// FILE_APPEND_DATA alone makes every write go to the end, as O_APPEND does.
Appender::Appender(const std::string& path)
    : handle_(as_integer(::CreateFileW(oem_to_wide(path).c_str(), FILE_APPEND_DATA,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {}

Appender::~Appender() {
  if (as_handle(handle_) != INVALID_HANDLE_VALUE) {
    ::CloseHandle(as_handle(handle_));
  }
}

bool Appender::append(std::string_view bytes) {
  return write_all(as_handle(handle_), bytes, nullptr);
}

// A named pipe of this process's own, opened for overlapped I/O so that the
// wait for the reader can give up.
LogPipe::LogPipe() {
  static std::atomic<int> made = 0;
  path_ = "\\\\.\\pipe\\quorveld-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
          std::to_string(++made);
  HANDLE handle =
      ::CreateNamedPipeW(oem_to_wide(path_).c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 1 << 16, 1 << 16, 0, nullptr);
  handle_ = as_integer(handle);
  if (handle == INVALID_HANDLE_VALUE) {
    path_.clear();
  }
}

LogPipe::~LogPipe() {
  close();
}

bool LogPipe::created() const {
  return !path_.empty();
}

bool LogPipe::wait_for_reader() {
  HANDLE pipe = as_handle(handle_);
  OVERLAPPED overlapped = {};
  overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  bool connected = ::ConnectNamedPipe(pipe, &overlapped) != 0;
  DWORD error = ::GetLastError();
  if (!connected && error == ERROR_PIPE_CONNECTED) {
    connected = true;
  } else if (!connected && error == ERROR_IO_PENDING) {
    DWORD unused = 0;
    connected = ::WaitForSingleObject(overlapped.hEvent, 10000) == WAIT_OBJECT_0 &&
                ::GetOverlappedResult(pipe, &overlapped, &unused, FALSE);
    if (!connected) {
      ::CancelIo(pipe);
      ::GetOverlappedResult(pipe, &overlapped, &unused, TRUE);
    }
  }
  ::CloseHandle(overlapped.hEvent);
  return connected;
}

bool LogPipe::write(std::string_view bytes) {
  OVERLAPPED overlapped = {};
  overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  bool written = write_all(as_handle(handle_), bytes, &overlapped);
  ::CloseHandle(overlapped.hEvent);
  return written;
}

void LogPipe::close() {
  HANDLE pipe = as_handle(handle_);
  if (pipe != INVALID_HANDLE_VALUE) {
    ::FlushFileBuffers(pipe);
    ::CloseHandle(pipe);
    handle_ = as_integer(INVALID_HANDLE_VALUE);
  }
}

}  // namespace quorveld::testing_support
