// The blanks a sysop's editor may leave around a value: spaces and tabs.
#pragma once

#include <string_view>

namespace quorveld {

constexpr bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The text without the blanks before and after it.
inline std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace quorveld
