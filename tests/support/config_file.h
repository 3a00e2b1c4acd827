// Builds configuration files for tests: 44 value lines, each with a comment
// above it, any of them replaced by the test.
#pragma once

#include <map>
#include <string>

namespace quorveld::testing_support {

// Value line positions.
enum ConfigLine : int {
  kTitle1Line = 0,
  kTitle2Line = 1,
  kLogLine = 2,
  kAnsiLine = 3,
  kAsciiLine = 4,
  kRipLine = 5,
  kFirstColourLine = 6,
  kTopLine = 42,
  kBottomLine = 43,
};

// The colours of the values not replaced: every pair (0, 30 + k % 8) but the
// band (1, 44) and the box (0, 46).
inline std::string default_value(int line) {
  switch (line) {
    case kTitle1Line:
      return "Mail Report";
    case kTitle2Line:
      return "Alexi/Mail";
    case kLogLine:
      return "MAIL.LOG";
    case kAnsiLine:
      return "OUT.ANS";
    case kAsciiLine:
      return "OUT.ASC";
    case kRipLine:
      return "OUT.RIP";
    case kTopLine:
    case kBottomLine:
      return "NONE";
    default:
      break;
  }
  int value = line - kFirstColourLine;
  int pair = value / 2;
  if (pair == 0) {
    return value % 2 == 0 ? "1" : "44";
  }
  if (pair == 1) {
    return value % 2 == 0 ? "0" : "46";
  }
  return value % 2 == 0 ? "0" : std::to_string(30 + pair % 8);
}

inline std::string config_file(const std::map<int, std::string>& values = {},
                               const char* line_end = "\r\n") {
  std::string text = "; test configuration";
  text += line_end;
  for (int line = 0; line < 44; ++line) {
    auto replaced = values.find(line);
    text += "; value line " + std::to_string(line) + line_end;
    text += (replaced != values.end() ? replaced->second : default_value(line)) + line_end;
  }
  return text;
}

}  // namespace quorveld::testing_support
