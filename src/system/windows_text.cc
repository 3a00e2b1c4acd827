/*
 * Converts byte strings in the OEM code page to and from UTF-16, failing rather than altering a
 * character, and builds a code point's name, a system error's description and a quoted
 * command-line word. The conversion to bytes checks itself by converting its result back, and the
 * error description passes through it to become a byte string. No state is kept between calls.
 */
#include "system/windows_text.h"

#include <cstdio>

namespace quorveld {

bool from_oem_code_page(const std::string& bytes, std::wstring* wide) {
  wide->clear();
  if (bytes.empty()) {
    return true;
  }
  // A null buffer only asks for the length. The flag makes an invalid byte fail the call; an empty
  // input would give 0 as well, hence the early return above.
  int length = ::MultiByteToWideChar(CP_OEMCP, MB_ERR_INVALID_CHARS, bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, 0);
  if (length <= 0) {
    return false;
  }
  wide->resize(static_cast<std::size_t>(length));
  return ::MultiByteToWideChar(CP_OEMCP, MB_ERR_INVALID_CHARS, bytes.data(),
                               static_cast<int>(bytes.size()), wide->data(), length) == length;
}

bool to_oem_code_page(const std::wstring& wide, std::string* bytes) {
  bytes->clear();
  if (wide.empty()) {
    return true;
  }
  BOOL substituted = FALSE;
  int length =
      ::WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(),
                            static_cast<int>(wide.size()), nullptr, 0, nullptr, &substituted);
  if (length <= 0 || substituted) {
    return false;
  }
  bytes->resize(static_cast<std::size_t>(length));
  ::WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        bytes->data(), length, nullptr, &substituted);
  // The way back must give the same characters, or the name would change.
  std::wstring back;
  return !substituted && from_oem_code_page(*bytes, &back) && back == wide;
}

std::string code_point_name(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

std::string system_message(DWORD error) {
  wchar_t* text = nullptr;
  DWORD flags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD length =
      ::FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                       reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) {
    length =
        ::FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  }
  std::wstring wide;
  if (length > 0) {
    wide.assign(text, length);
    ::LocalFree(text);
  }
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ' ||
                           wide.back() == L'.')) {
    wide.pop_back();
  }
  std::string message;
  if (wide.empty() || !to_oem_code_page(wide, &message)) {
    message = "error " + std::to_string(error);
  }
  return message;
}

std::wstring quoted_argument(const std::wstring& word) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: one backslash and a quote become three
    // backslashes and a quote, while the one in a\b stays single.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  out.push_back(L'"');
  return out;
}

}  // namespace quorveld
