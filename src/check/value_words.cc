#include "check/value_words.h"

#include "check/words.h"
#include "input/config_positions.h"

namespace quorveld {

std::string kind_with_article(int position) {
  ValueKind kind = kConfigPositions[static_cast<std::size_t>(position)].kind;
  return (kind == ValueKind::kAttribute ? "an " : "a ") + std::string(kind_name(kind));
}

std::string what_belongs(int position) {
  const ConfigPosition& at = kConfigPositions[static_cast<std::size_t>(position)];
  switch (at.kind) {
    case ValueKind::kTitle:
      return std::string(at.meaning);
    case ValueKind::kPath:
      return "the path of " + std::string(at.meaning) + " (or NONE)";
    case ValueKind::kText:
      return "the " + std::string(at.meaning) + " (or NONE)";
    case ValueKind::kAttribute:
      return "the attribute of the " + std::string(at.meaning) + " (0 or 1)";
    case ValueKind::kForegroundCode:
      return "the foreground colour code of the " + std::string(at.meaning) + " (30 to 37)";
    case ValueKind::kBackgroundCode:
      return "the background colour code of the " + std::string(at.meaning) + " (40 to 47)";
  }
  return "";
}

std::string shown_text(std::string_view text) {
  bool number = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  return number ? std::string(text) : short_quoted_visible(text);
}

}  // namespace quorveld
