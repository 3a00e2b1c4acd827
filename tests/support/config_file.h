// Builds configuration files for tests: kConfigValueCount value lines, each
// with a comment above it, any of them replaced by the test.
#pragma once

#include <map>
#include <string>

#include "bulletins/bulletin_list.h"
#include "input/config_positions.h"

namespace quorveld::testing_support {

// OUT.ANS, OUT.ASC, OUT.RIP: "OUT." and the first three letters of the
// bulletin's name, as DOS named such files.
inline std::string default_path(const BulletinKind& bulletin) {
  return "OUT." + std::string(bulletin.name.substr(0, 3));
}

// The colours of the values not replaced: every pair (0, 30 + k % 8) but the
// band (1, 44) and the box (0, 46). A value appended after the required
// ones is its default.
inline std::string default_value(int line) {
  if (line >= kRequiredValueCount) {
    return std::string(kConfigPositions[static_cast<std::size_t>(line)].default_value);
  }
  for (const BulletinKind& bulletin : kBulletins) {
    if (bulletin.path_value == line) {
      return default_path(bulletin);
    }
  }
  switch (line) {
    case kTitle1Value:
      return "Mail Report";
    case kTitle2Value:
      return "Alexi/Mail";
    case kLogPathValue:
      return "MAIL.LOG";
    case kTopTextValue:
    case kBottomTextValue:
      return "NONE";
    default:
      break;
  }
  int value = line - kFirstColourValue;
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
  for (int line = 0; line < kConfigValueCount; ++line) {
    auto replaced = values.find(line);
    text += "; value line " + std::to_string(line) + line_end;
    text += (replaced != values.end() ? replaced->second : default_value(line)) + line_end;
  }
  return text;
}

}  // namespace quorveld::testing_support
