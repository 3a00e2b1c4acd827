// The value positions of the configuration file, in one table: the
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

// The positions that code and tests name. The colour values are the
// ColourTable::kValues from kFirstColourValue on, attribute and code of pair
// k at kFirstColourValue + 2k and + 2k + 1.
enum ConfigValue : int {
  kTitle1Value = 0,
  kTitle2Value = 1,
  kLogPathValue = 2,
  kAnsiPathValue = 3,
  kAsciiPathValue = 4,
  kRipPathValue = 5,
  kFirstColourValue = 6,
  kTopTextValue = kFirstColourValue + ColourTable::kValues,
  kBottomTextValue = kTopTextValue + 1,
  kConfigValueCount = kBottomTextValue + 1,
};

struct ConfigPosition {
  int number = -1;
  ValueKind kind = ValueKind::kText;
  // What the value means, in the words of the documented table; both values of a
  // colour pair carry the pair's role.
  std::string_view meaning;
  // Where a title, path or text is kept; nullptr for a colour value, which
  // is kept as colour value number - kFirstColourValue.
  std::string Config::*text = nullptr;
};

// What the pairs before the totals' paint, in the order of PairRole, and
// whether their code is a background's.
struct FramePair {
  std::string_view meaning;
  bool background;
};
inline constexpr std::array<FramePair, kFirstTotalText> kFramePairs = {{
    {"band around the box", true},
    {"box, the background inside it", true},
    {"outer frame, top and left edges", false},
    {"outer frame, bottom and right edges", false},
    {"upper inner frame, top and left edges", false},
    {"upper inner frame, bottom and right edges", false},
    {"lower inner frame, top and left edges", false},
    {"lower inner frame, bottom and right edges", false},
    {"text of title line 1", false},
    {"text of title line 2", false},
    {"text of the period line", false},
}};

// The values that are no colour, each kept in a field of its own.
inline constexpr ConfigPosition kTextPositions[] = {
    {kTitle1Value, ValueKind::kTitle, "title line 1 of the box", &Config::title1},
    {kTitle2Value, ValueKind::kTitle, "title line 2 of the box", &Config::title2},
    {kLogPathValue, ValueKind::kPath, "the Alexi/Mail log", &Config::log_path},
    {kAnsiPathValue, ValueKind::kPath, "the ANSI bulletin", &Config::ansi_path},
    {kAsciiPathValue, ValueKind::kPath, "the ASCII bulletin", &Config::ascii_path},
    {kRipPathValue, ValueKind::kPath, "the RIP bulletin", &Config::rip_path},
    {kTopTextValue, ValueKind::kText, "line above the screen in every bulletin", &Config::top_text},
    {kBottomTextValue, ValueKind::kText, "line below the screen in every bulletin",
     &Config::bottom_text},
};

// The positions in order: the values above, and between them the two values
// of each colour pair, the frame's from kFramePairs, then one pair for each
// total of kTotals.
constexpr std::array<ConfigPosition, kConfigValueCount> make_config_positions() {
  std::array<ConfigPosition, kConfigValueCount> positions{};
  for (const ConfigPosition& position : kTextPositions) {
    positions[static_cast<std::size_t>(position.number)] = position;
  }
  for (int pair = 0; pair < kColourPairs; ++pair) {
    bool frame = pair < kFirstTotalText;
    const std::size_t index = static_cast<std::size_t>(pair);
    std::string_view meaning =
        frame ? kFramePairs[index].meaning : kTotals[index - kFirstTotalText].colour_meaning;
    ValueKind code = frame && kFramePairs[index].background ? ValueKind::kBackgroundCode
                                                            : ValueKind::kForegroundCode;
    int attribute = kFirstColourValue + 2 * pair;
    positions[static_cast<std::size_t>(attribute)] = {attribute, ValueKind::kAttribute, meaning};
    positions[static_cast<std::size_t>(attribute + 1)] = {attribute + 1, code, meaning};
  }
  return positions;
}
inline constexpr std::array<ConfigPosition, kConfigValueCount> kConfigPositions =
    make_config_positions();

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
  return true;
}
static_assert(positions_are_consistent());

}  // namespace quorveld
