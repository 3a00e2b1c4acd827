// Expected console screens for tests.
#pragma once

#include <map>
#include <string>

namespace quorveld::testing_support {

// The plain text of a screen: rows 1 to the last given, the given ones with
// their text, the others empty.
inline std::string screen_text(const std::map<int, std::string>& rows) {
  std::string text;
  int last = rows.empty() ? 0 : rows.rbegin()->first;
  for (int row = 1; row <= last; ++row) {
    auto found = rows.find(row);
    if (found != rows.end()) {
      text += found->second;
    }
    text += '\n';
  }
  return text;
}

// A row holding `text` from `column` on.
inline std::string at_column(int column, const std::string& text) {
  std::string row(static_cast<std::size_t>(column - 1), ' ');
  row += text;
  return row;
}

inline const std::string kClosingLine =
    "DONE!  If you like this program, Send 1:3801/38 a message!";
inline const std::string kClosingSecondLine = "QUORVELD 1.60 - Alexi/Mail statistics bulletins";

// The banner and the closing notice, with `extra` rows (for example the
// failure message on row 8) laid over them.
inline std::string closing_screen(const std::map<int, std::string>& extra = {}) {
  std::map<int, std::string> rows = {
      {1, std::string(28, ' ') + "Zentrik Software Presents!"},
      {2, std::string(9, ' ') + "QUORVELD"},
      {3, std::string(9, ' ') + std::string(58, '-')},
      {4, std::string(33, ' ') + "Version 1.60"},
      {9, kClosingLine},
      {10, kClosingSecondLine},
  };
  for (const auto& [row, text] : extra) {
    rows[row] = text;
  }
  return screen_text(rows);
}

}  // namespace quorveld::testing_support
