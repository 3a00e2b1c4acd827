// The 44 value positions of the configuration file, in one table: the
// reader stores each value by it, the check names and judges each value by
// it, and the table of the file in docs/configuration.md says the same words
// (a test compares them).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "input/config.h"

namespace quorveld {

// What a value is, which decides how it is stored and judged.
enum class ValueKind {
  kTitle,           // a title line of the box, cut to Config::kTitleLimit
  kPath,            // a file path, or NONE
  kAttribute,       // the attribute of a colour pair: 0 normal, 1 bright
  kForegroundCode,  // a colour code for a foreground place: 30 to 37
  kBackgroundCode,  // a colour code for a background place: 40 to 47
  kText,            // a line put above or below the screen, or NONE
};

// The kind in words, as the check's report and the documented table give it.
constexpr std::string_view kind_name(ValueKind kind) {
  switch (kind) {
    case ValueKind::kTitle:
      return "title";
    case ValueKind::kPath:
      return "path";
    case ValueKind::kAttribute:
      return "attribute";
    case ValueKind::kForegroundCode:
      return "foreground colour code";
    case ValueKind::kBackgroundCode:
      return "background colour code";
    case ValueKind::kText:
      return "text";
  }
  return "";
}

// The positions that code and tests name. The colour values are the 36 from
// kFirstColourValue on, attribute and code of pair k at kFirstColourValue +
// 2k and + 2k + 1.
enum ConfigValue : int {
  kTitle1Value = 0,
  kTitle2Value = 1,
  kLogPathValue = 2,
  kAnsiPathValue = 3,
  kAsciiPathValue = 4,
  kRipPathValue = 5,
  kFirstColourValue = 6,
  kTopTextValue = 42,
  kBottomTextValue = 43,
  kConfigValueCount = 44,
};

struct ConfigPosition {
  int number;
  ValueKind kind;
  // What the value means, in the words of the documented table; both values of a
  // colour pair carry the pair's role.
  std::string_view meaning;
  // Where a title, path or text is kept; nullptr for a colour value, which
  // is kept as colour value number - kFirstColourValue.
  std::string Config::*text;
};

inline constexpr std::array<ConfigPosition, kConfigValueCount> kConfigPositions = {{
    {kTitle1Value, ValueKind::kTitle, "title line 1 of the box", &Config::title1},
    {kTitle2Value, ValueKind::kTitle, "title line 2 of the box", &Config::title2},
    {kLogPathValue, ValueKind::kPath, "the Alexi/Mail log", &Config::log_path},
    {kAnsiPathValue, ValueKind::kPath, "the ANSI bulletin", &Config::ansi_path},
    {kAsciiPathValue, ValueKind::kPath, "the ASCII bulletin", &Config::ascii_path},
    {kRipPathValue, ValueKind::kPath, "the RIP bulletin", &Config::rip_path},
    {6, ValueKind::kAttribute, "band around the box", nullptr},
    {7, ValueKind::kBackgroundCode, "band around the box", nullptr},
    {8, ValueKind::kAttribute, "box, the background inside it", nullptr},
    {9, ValueKind::kBackgroundCode, "box, the background inside it", nullptr},
    {10, ValueKind::kAttribute, "outer frame, top and left edges", nullptr},
    {11, ValueKind::kForegroundCode, "outer frame, top and left edges", nullptr},
    {12, ValueKind::kAttribute, "outer frame, bottom and right edges", nullptr},
    {13, ValueKind::kForegroundCode, "outer frame, bottom and right edges", nullptr},
    {14, ValueKind::kAttribute, "upper inner frame, top and left edges", nullptr},
    {15, ValueKind::kForegroundCode, "upper inner frame, top and left edges", nullptr},
    {16, ValueKind::kAttribute, "upper inner frame, bottom and right edges", nullptr},
    {17, ValueKind::kForegroundCode, "upper inner frame, bottom and right edges", nullptr},
    {18, ValueKind::kAttribute, "lower inner frame, top and left edges", nullptr},
    {19, ValueKind::kForegroundCode, "lower inner frame, top and left edges", nullptr},
    {20, ValueKind::kAttribute, "lower inner frame, bottom and right edges", nullptr},
    {21, ValueKind::kForegroundCode, "lower inner frame, bottom and right edges", nullptr},
    {22, ValueKind::kAttribute, "text of title line 1", nullptr},
    {23, ValueKind::kForegroundCode, "text of title line 1", nullptr},
    {24, ValueKind::kAttribute, "text of title line 2", nullptr},
    {25, ValueKind::kForegroundCode, "text of title line 2", nullptr},
    {26, ValueKind::kAttribute, "text of the period line", nullptr},
    {27, ValueKind::kForegroundCode, "text of the period line", nullptr},
    {28, ValueKind::kAttribute, "text of the inbound total", nullptr},
    {29, ValueKind::kForegroundCode, "text of the inbound total", nullptr},
    {30, ValueKind::kAttribute, "text of the outbound total", nullptr},
    {31, ValueKind::kForegroundCode, "text of the outbound total", nullptr},
    {32, ValueKind::kAttribute, "text of the echomail imported total", nullptr},
    {33, ValueKind::kForegroundCode, "text of the echomail imported total", nullptr},
    {34, ValueKind::kAttribute, "text of the echomail exported total", nullptr},
    {35, ValueKind::kForegroundCode, "text of the echomail exported total", nullptr},
    {36, ValueKind::kAttribute, "text of the netmail imported total", nullptr},
    {37, ValueKind::kForegroundCode, "text of the netmail imported total", nullptr},
    {38, ValueKind::kAttribute, "text of the netmail exported total", nullptr},
    {39, ValueKind::kForegroundCode, "text of the netmail exported total", nullptr},
    {40, ValueKind::kAttribute, "text of the unknown messages dumped total", nullptr},
    {41, ValueKind::kForegroundCode, "text of the unknown messages dumped total", nullptr},
    {kTopTextValue, ValueKind::kText, "line above the screen in every bulletin", &Config::top_text},
    {kBottomTextValue, ValueKind::kText, "line below the screen in every bulletin",
     &Config::bottom_text},
}};

// The table is in position order, its colour values are exactly the colour
// table's, attributes and codes alternate, and every other value has a field.
constexpr bool positions_are_consistent() {
  for (int number = 0; number < kConfigValueCount; ++number) {
    const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(number)];
    bool colour = number >= kFirstColourValue && number < kFirstColourValue + ColourTable::kValues;
    bool attribute = colour && (number - kFirstColourValue) % 2 == 0;
    if (position.number != number || (position.text == nullptr) != colour ||
        (position.kind == ValueKind::kAttribute) != attribute) {
      return false;
    }
  }
  return kFirstColourValue + ColourTable::kValues == kTopTextValue;
}
static_assert(positions_are_consistent());

}  // namespace quorveld
