// Case in ASCII letters alone, as names are compared where case does not
// count: a code-page-437 byte above 0x7F is no letter here.
#pragma once

#include <string>
#include <string_view>

namespace quorveld {

// `text` with its letters a to z in upper case.
inline std::string upper_case(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return upper;
}

}  // namespace quorveld
