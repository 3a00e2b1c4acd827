// Reading the check's report as a sysop's script would: each finding and each
// value whole, however the report wrapped them to fit 80 columns.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace quorveld::testing_support {

// A value's lines after its first are indented one column deeper than it, and
// joining them gives it back byte for byte; a finding's are indented by four
// and were broken at a blank.
inline std::vector<std::string> report_lines(const std::string& report) {
  const std::string value_rest(13, ' ');
  const std::string words_rest(4, ' ');
  std::vector<std::string> lines;
  std::istringstream in(report);
  bool in_values = false;  // the list of values, up to the empty line after it
  for (std::string line; std::getline(in, line);) {
    in_values = (in_values && !line.empty()) || line.starts_with("Value Line");
    if (in_values && !lines.empty() && line.starts_with(value_rest)) {
      lines.back() += line.substr(value_rest.size());
    } else if (!in_values && !lines.empty() && line.starts_with(words_rest)) {
      lines.back() += " " + line.substr(words_rest.size());
    } else {
      lines.push_back(line);
    }
  }
  return lines;
}

// The report's lines from its summary line ("Findings: ...") on, each
// finding whole.
inline std::vector<std::string> findings_lines(const std::string& report) {
  std::vector<std::string> lines = report_lines(report);
  lines.erase(lines.begin(), std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
                return line.starts_with("Findings");
              }));
  return lines;
}

// The whole report as one line, each run of line ends and blanks one space:
// what a sentence says, wherever the report wrapped it.
inline std::string as_one_line(const std::string& report) {
  std::string line;
  for (char c : report) {
    bool blank = c == '\n' || c == ' ';
    if (!blank || line.empty() || line.back() != ' ') {
      line.push_back(blank ? ' ' : c);
    }
  }
  return line;
}

}  // namespace quorveld::testing_support
