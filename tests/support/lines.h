// A text as its lines, for tests that look at a program's output line by
// line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace quorveld::testing_support {

// The lines between line feeds, without them; no last empty line for a text
// that ends with one.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace quorveld::testing_support
