// How wide a row of a screen file is on a caller's terminal.
#pragma once

#include <cstddef>
#include <string>

namespace quorveld::testing_support {

// The columns a row spans on an 80-column terminal: every byte but those of
// an escape sequence (ESC [, parameters, a final letter) and a carriage
// return takes one, and a cursor move forward takes as many as it passes.
inline int columns_of(const std::string& row) {
  int columns = 0;
  for (std::size_t at = 0; at < row.size(); ++at) {
    if (row[at] == '\r') {
      continue;
    }
    if (row[at] != '\x1b') {
      ++columns;
      continue;
    }
    std::size_t end = at + 2;
    while (end < row.size() && !(row[end] >= '@' && row[end] <= '~')) {
      ++end;
    }
    if (end < row.size() && row[end] == 'C') {
      std::string count = row.substr(at + 2, end - at - 2);
      columns += count.empty() ? 1 : std::stoi(count);
    }
    at = end;
  }
  return columns;
}

}  // namespace quorveld::testing_support
