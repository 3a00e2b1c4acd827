// How a configuration file was saved, told from its first bytes: the ways an
// editor can save it that a run reads wrongly from the first line on.
#pragma once

#include <string_view>

namespace quorveld {

enum class Utf16 { kNone, kLittleEndian, kBigEndian };

struct Encoding {
  Utf16 utf16 = Utf16::kNone;
  bool by_byte_order_mark = false;     // UTF-16 told by its byte-order mark, not by its NULs
  bool carriage_returns_only = false;  // lines end with CR alone, as on an old Mac
  bool rich_text = false;              // RTF, as WordPad saves a file by default: "{\rtf1..."
  // Whether a run reads the file so wrongly that its values are not worth
  // showing one by one.
  bool misread() const { return utf16 != Utf16::kNone || carriage_returns_only || rich_text; }
};

// `head` is the first few kilobytes of the file.
Encoding encoding_of(std::string_view head);

}  // namespace quorveld
