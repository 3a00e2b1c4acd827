// Writing on Windows, shared by the files that reach the system.
#pragma once

#include <windows.h>

#include <string_view>

namespace quorveld {

// Writes all of `bytes` where the handle's file pointer stands, in pieces a
// console takes too (at most some 64 KiB a write). Returns 0, or the error
// of the write that failed.
inline DWORD write_all(HANDLE handle, std::string_view bytes) {
  constexpr std::size_t kLargestWrite = 0x10000;
  while (!bytes.empty()) {
    DWORD put = 0;
    DWORD piece = static_cast<DWORD>(bytes.size() < kLargestWrite ? bytes.size() : kLargestWrite);
    if (!::WriteFile(handle, bytes.data(), piece, &put, nullptr)) {
      return ::GetLastError();
    }
    if (put == 0) {
      return ERROR_WRITE_FAULT;
    }
    bytes.remove_prefix(put);
  }
  return 0;
}

}  // namespace quorveld
