// The Windows console shows bytes in the OEM code page.
#include "system/console_text.h"

#include "system/windows_text.h"

namespace quorveld {

std::string console_text(std::u32string_view text) {
  std::string bytes;
  for (char32_t c : text) {
    std::wstring wide;
    if (c < 0x10000) {
      wide.push_back(static_cast<wchar_t>(c));
    } else {
      wide.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    std::string oem;
    bytes += to_oem_code_page(wide, &oem) ? oem : "<" + code_point_name(c) + ">";
  }
  return bytes;
}

}  // namespace quorveld
