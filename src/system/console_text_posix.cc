// A POSIX terminal reads UTF-8.
#include "system/console_text.h"

#include "base/code_page_437.h"

namespace quorveld {

std::string console_text(std::u32string_view text) {
  std::string bytes;
  for (char32_t c : text) {
    append_utf8(bytes, c);
  }
  return bytes;
}

}  // namespace quorveld
