// What the Windows test kit's files share: a path of the tests' own made
// wide for Windows' calls, and the handles that support/system.h keeps as
// integers so that it needs no windows.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace quorveld::testing_support {

// The bytes read in the OEM code page, as the program reads its
// configuration's paths and its arguments.
inline std::wstring oem_to_wide(const std::string& bytes) {
  std::wstring out(bytes.size(), L'\0');
  int length = ::MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                     out.data(), static_cast<int>(out.size()));
  out.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return out;
}

inline HANDLE as_handle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

inline std::intptr_t as_integer(HANDLE handle) {
  return reinterpret_cast<std::intptr_t>(handle);
}

}  // namespace quorveld::testing_support
