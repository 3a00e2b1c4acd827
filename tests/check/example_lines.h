// The bundled example configuration as the lines a sysop edits: read, changed
// line by line, and written back with DOS line ends, for tests that make the
// mistakes of hand editing on a copy of it.
#pragma once

#include <string>
#include <vector>

#include "testing/scratch_folder.h"

namespace quorveld::testing_support {

inline std::string example(const std::string& name) {
  return read_whole_file(std::string(QUORVELD_EXAMPLES) + "/" + name);
}

// The lines of a DOS text file, without their CR LF. (Not lines_of() of
// support/lines.h, which splits at line feeds alone: two inline functions of
// one name would be one function to the linker.)
inline std::vector<std::string> dos_lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::string file_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

// The index of each value line among `lines`, in order.
inline std::vector<std::size_t> value_line_indexes(const std::vector<std::string>& lines) {
  std::vector<std::size_t> indexes;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!lines[k].starts_with(";")) {
      indexes.push_back(k);
    }
  }
  return indexes;
}

inline std::vector<std::string> example_lines() {
  return dos_lines_of(example("QUORVELD.CFG"));
}

}  // namespace quorveld::testing_support
