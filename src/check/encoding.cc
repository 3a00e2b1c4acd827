#include "check/encoding.h"

#include <cstddef>

namespace quorveld {
namespace {

// UTF-16 without a byte-order mark shows as a NUL in every other place:
// in the high byte of every ASCII character.
Utf16 utf16_by_nuls(std::string_view head) {
  constexpr std::size_t kEnough = 8;  // four characters
  std::size_t pairs = head.size() / 2;
  if (pairs < kEnough / 2) {
    return Utf16::kNone;
  }
  std::size_t even_nuls = 0;
  std::size_t odd_nuls = 0;
  for (std::size_t at = 0; at + 1 < head.size(); at += 2) {
    even_nuls += head[at] == '\0' ? 1 : 0;
    odd_nuls += head[at + 1] == '\0' ? 1 : 0;
  }
  // Nearly every pair: a few characters beyond ASCII have no NUL byte.
  auto nearly_all = [&](std::size_t count) { return count * 10 >= pairs * 9; };
  auto hardly_any = [&](std::size_t count) { return count * 10 <= pairs; };
  if (nearly_all(odd_nuls) && hardly_any(even_nuls)) {
    return Utf16::kLittleEndian;
  }
  if (nearly_all(even_nuls) && hardly_any(odd_nuls)) {
    return Utf16::kBigEndian;
  }
  return Utf16::kNone;
}

}  // namespace

Encoding encoding_of(std::string_view head) {
  Encoding encoding;
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) {
    encoding.utf16 = head[0] == '\xFF' ? Utf16::kLittleEndian : Utf16::kBigEndian;
    encoding.by_byte_order_mark = true;
    return encoding;
  }
  std::string_view text = head.starts_with("\xEF\xBB\xBF") ? head.substr(3) : head;
  encoding.rich_text = text.starts_with("{\\rtf");
  if (encoding.rich_text) {
    return encoding;
  }
  encoding.utf16 = utf16_by_nuls(head);
  if (encoding.utf16 != Utf16::kNone) {
    return encoding;
  }
  encoding.carriage_returns_only =
      head.find('\r') != std::string_view::npos && head.find('\n') == std::string_view::npos;
  return encoding;
}

}  // namespace quorveld
