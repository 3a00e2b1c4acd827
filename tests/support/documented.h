// The examples the Markdown pages show, for the tests that hold them to what
// the program says.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace quorveld::testing_support {

// The fenced block of the page at `path` that comes after the first line
// ending with `intro`, each of its lines with its line feed.
inline std::string documented_block(const std::string& path, std::string_view intro) {
  std::ifstream page(path);
  std::string block;
  bool after = false;
  bool inside = false;
  for (std::string line; std::getline(page, line);) {
    if (inside && line == "```") {
      break;
    }
    if (inside) {
      block += line + "\n";
    }
    inside = inside || (after && line.starts_with("```"));
    after = after || line.ends_with(intro);
  }
  return block;
}

}  // namespace quorveld::testing_support
