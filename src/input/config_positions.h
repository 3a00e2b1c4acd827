// The values of the configuration file, in one table: for each, its kind,
// what it means, where the reader keeps it, and what a file that ends before
// it gives it. The reader stores each value by it, the check names and judges
// each value by it, and the table of the file in docs/configuration.md says
// the same words (a test compares them).
//
// Every file written so far holds the first 44 values, so their places never
// change: a new value is appended after the last (kAppendedPositions), may be
// left out, and has the default that keeps what a file without it meant.
#pragma once

#include <array>
#include <cstddef>
#include <span>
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
// k at kFirstColourValue + 2k and + 2k + 1; code outside this header finds
// them through colour_value_number().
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
  // The values every file holds: a file that ends before one of them leaves
  // it empty, and the check warns. A value appended after them takes the
  // next number.
  kRequiredValueCount = kBottomTextValue + 1,
};

struct ConfigPosition {
  int number = -1;
  ValueKind kind = ValueKind::kText;
  // What the value means, in the words of the documented table; both values of a
  // colour pair carry the pair's role.
  std::string_view meaning;
  // Where a title, path or text is kept; nullptr for a colour value.
  std::string Config::*text = nullptr;
  // Where a colour value is kept in ColourTable::values; -1 for any other.
  int colour = -1;
  // What a file that ends before the value gives it, as a value line would:
  // empty for the required values (a colour value of 0).
  std::string_view default_value;
  // Whether a file may end before it with no warning from the check: true
  // for a value appended after the required ones, which older files lack.
  bool may_be_missing = false;

  constexpr bool is_colour() const { return colour >= 0; }
};

// A table of values in file order: kConfigPositions, or a copy of it with a
// value appended, as the tests make one.
using ConfigTable = std::span<const ConfigPosition>;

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

// A title, path or text kept in `text`, and a colour value kept in
// ColourTable::values[colour]. A value after the required ones may be
// missing, and then takes `default_value`; a required one has no default.
constexpr ConfigPosition text_position(int number, ValueKind kind, std::string_view meaning,
                                       std::string Config::*text,
                                       std::string_view default_value = "") {
  ConfigPosition position;
  position.number = number;
  position.kind = kind;
  position.meaning = meaning;
  position.text = text;
  position.default_value = default_value;
  position.may_be_missing = number >= kRequiredValueCount;
  return position;
}
constexpr ConfigPosition colour_position(int number, ValueKind kind, std::string_view meaning,
                                         int colour) {
  ConfigPosition position = text_position(number, kind, meaning, nullptr);
  position.colour = colour;
  return position;
}

// The required values that are no colour, each kept in a field of its own.
inline constexpr ConfigPosition kTextPositions[] = {
    text_position(kTitle1Value, ValueKind::kTitle, "title line 1 of the box", &Config::title1),
    text_position(kTitle2Value, ValueKind::kTitle, "title line 2 of the box", &Config::title2),
    text_position(kLogPathValue, ValueKind::kPath, "the Alexi/Mail log", &Config::log_path),
    text_position(kAnsiPathValue, ValueKind::kPath, "the ANSI bulletin", &Config::ansi_path),
    text_position(kAsciiPathValue, ValueKind::kPath, "the ASCII bulletin", &Config::ascii_path),
    text_position(kRipPathValue, ValueKind::kPath, "the RIP bulletin", &Config::rip_path),
    text_position(kTopTextValue, ValueKind::kText, "line above the screen in every bulletin",
                  &Config::top_text),
    text_position(kBottomTextValue, ValueKind::kText, "line below the screen in every bulletin",
                  &Config::bottom_text),
};

// The values appended after the required ones, each one after the last: a
// text_position() whose number is the next ConfigValue, with a field of its
// own and the default that keeps what a file without it meant. None yet.
inline constexpr std::array<ConfigPosition, 0> kAppendedPositions{};

// How many values a run reads; the value lines after them are never read.
inline constexpr int kConfigValueCount =
    kRequiredValueCount + static_cast<int>(kAppendedPositions.size());

// The positions in order: the values above, and between them the two values
// of each colour pair, the frame's from kFramePairs, then one pair for each
// total of kTotals; then the appended values.
constexpr std::array<ConfigPosition, kConfigValueCount> make_config_positions() {
  std::array<ConfigPosition, kConfigValueCount> positions{};
  for (const ConfigPosition& position : kTextPositions) {
    positions[static_cast<std::size_t>(position.number)] = position;
  }
  for (const ConfigPosition& position : kAppendedPositions) {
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
    positions[static_cast<std::size_t>(attribute)] =
        colour_position(attribute, ValueKind::kAttribute, meaning, 2 * pair);
    positions[static_cast<std::size_t>(attribute + 1)] =
        colour_position(attribute + 1, code, meaning, 2 * pair + 1);
  }
  return positions;
}
inline constexpr std::array<ConfigPosition, kConfigValueCount> kConfigPositions =
    make_config_positions();

// The number of the value that holds ColourTable::values[colour].
constexpr int colour_value_number(int colour) {
  for (const ConfigPosition& position : kConfigPositions) {
    if (position.colour == colour) {
      return position.number;
    }
  }
  return -1;
}

// The table is in position order; each value is kept in a field or in a
// colour of its own, and the colour values are exactly the colour table's,
// each pair an attribute before its code; the required values have no
// default, and every value after them may be missing.
constexpr bool positions_are_consistent() {
  std::array<bool, ColourTable::kValues> kept{};
  for (int number = 0; number < kConfigValueCount; ++number) {
    const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(number)];
    bool required = number < kRequiredValueCount;
    bool attribute = position.is_colour() && position.colour % 2 == 0;
    if (position.number != number || (position.text == nullptr) != position.is_colour() ||
        position.colour >= ColourTable::kValues ||
        (position.kind == ValueKind::kAttribute) != attribute ||
        position.may_be_missing == required || (required && !position.default_value.empty())) {
      return false;
    }
    if (position.is_colour()) {
      if (kept[static_cast<std::size_t>(position.colour)]) {
        return false;
      }
      kept[static_cast<std::size_t>(position.colour)] = true;
    }
  }
  for (bool colour : kept) {
    if (!colour) {
      return false;
    }
  }
  return true;
}
static_assert(positions_are_consistent());

// The kinds of the required values, one letter each (title, path, attribute,
// background code, foreground code, text), as every file written so far holds
// them. A value put among them (a colour pair for a new total, say) would give
// each of those files another meaning: it goes after the last value instead.
inline constexpr std::string_view kRequiredKinds =
    "ttpppp"
    "abab"
    "afafafafafafafafafafafafafafafaf"
    "xx";

constexpr char kind_letter(ValueKind kind) {
  switch (kind) {
    case ValueKind::kTitle:
      return 't';
    case ValueKind::kPath:
      return 'p';
    case ValueKind::kAttribute:
      return 'a';
    case ValueKind::kBackgroundCode:
      return 'b';
    case ValueKind::kForegroundCode:
      return 'f';
    case ValueKind::kText:
      return 'x';
  }
  return '?';
}

constexpr bool required_values_keep_their_places() {
  if (kRequiredValueCount != static_cast<int>(kRequiredKinds.size())) {
    return false;
  }
  for (std::size_t k = 0; k < kRequiredKinds.size(); ++k) {
    if (kind_letter(kConfigPositions[k].kind) != kRequiredKinds[k]) {
      return false;
    }
  }
  return true;
}
static_assert(required_values_keep_their_places(),
              "the first 44 values keep their places: append a new value after the last");

}  // namespace quorveld
