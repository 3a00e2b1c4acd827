/*
 * Puts bytes, blanks, colour codes and counts into the words of a report, and turns colour words
 * back into numbers. The functions share only constant tables and keep nothing between calls. The
 * blanks around a text go from blank_ends() through blanks_named() into the phrase of
 * blanks_around(). A colour word is upper-cased, loses its brightness and place words, and is then
 * looked up by name.
 */
#include "check/words.h"

#include <algorithm>
#include <array>

namespace quorveld {
namespace {

// The order matters: a name's index is its distance from the first code of a kind, so "blue" at
// index 4 is 34 as a foreground and 44 as a background.
constexpr std::array<std::string_view, 8> kColourNames = {
    "black", "red", "green", "yellow", "blue", "magenta", "cyan", "white",
};

}  // namespace

std::string escaped_bytes(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (char c : text) {
    // Plain char may be signed: without the cast, byte 0x84 could be negative and index kHex below
    // zero instead of giving <84>.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown.push_back(c);
    } else {
      shown += {'<', kHex[byte >> 4], kHex[byte & 0xF], '>'};
    }
  }
  return shown;
}

namespace {

// "spaces", "a tab", "tabs" or "spaces and tabs", for a run of blanks.
std::string blanks_named(std::string_view blanks) {
  std::size_t tabs = static_cast<std::size_t>(std::count(blanks.begin(), blanks.end(), '\t'));
  // Whatever is not a tab counts as a space. An empty run would be "spaces" as well, so
  // blanks_around() passes only an end that has blanks.
  if (tabs == 0) {
    return "spaces";
  }
  if (tabs == blanks.size()) {
    return tabs == 1 ? "a tab" : "tabs";
  }
  return "spaces and tabs";
}

// What follows a brightness word at the start of `upper`, an upper-case
// name: after a blank ("BRIGHT CYAN"), a hyphen or an underscore
// ("LIGHT-BLUE", "BRIGHT_RED") or nothing at all ("LIGHTCYAN", as Pascal's
// and DOS programs' names of the colours run).
std::optional<std::string> after_brightness(std::string_view upper) {
  // HIGH has to come before HI, or "HIGH CYAN" would match HI and leave "GH CYAN".
  for (std::string_view word : {"BRIGHT", "LIGHT", "BOLD", "HIGH", "HI"}) {
    // The name must be longer than the word, so a lone "BRIGHT" is no match and rest.front() below
    // has a byte to read.
    if (upper.size() > word.size() && upper.starts_with(word)) {
      std::string_view rest = upper.substr(word.size());
      if (rest.front() == ' ' || rest.front() == '-' || rest.front() == '_') {
        rest.remove_prefix(1);
      }
      return std::string(without_blanks(rest));
    }
  }
  return std::nullopt;
}

}  // namespace

BlankEnds blank_ends(std::string_view text) {
  std::string_view bare = without_blanks(text);
  // An empty `bare` need not point into `text`, so its address is used only when it holds
  // something: "  ab " starts at 2. For blanks alone the start is the whole length, which leaves
  // `after` empty.
  std::size_t start =
      bare.empty() ? text.size() : static_cast<std::size_t>(bare.data() - text.data());
  return {text.substr(0, start), text.substr(start + bare.size())};
}

std::string blanks_around(std::string_view text) {
  auto [before, after] = blank_ends(text);
  if (before.empty() && after.empty()) {
    return "";
  }
  if (before.empty() || after.empty()) {
    return blanks_named(before.empty() ? after : before) +
           (before.empty() ? " after it" : " before it");
  }
  std::string first = blanks_named(before);
  std::string second = blanks_named(after);
  // Equal words merge into one phrase. A tab on each side makes two, so "a tab" twice becomes
  // "tabs around it".
  if (first == second) {
    return (first == "a tab" ? std::string("tabs") : first) + " around it";
  }
  return first + " before it and " + second + " after it";
}

bool one_tab_around(std::string_view text) {
  return blanks_around(text).starts_with("a tab");
}

std::string them(std::string_view text) {
  return one_tab_around(text) ? "it" : "them";
}

std::string quoted_escaped(std::string_view text) {
  return "\"" + escaped_bytes(text) + "\"";
}

std::string short_quoted_visible(std::string_view text) {
  constexpr std::size_t kShown = 40;
  // The limit counts bytes before escaping, so no <HH> is cut in half; 40 unprintable bytes can
  // still fill 160 characters.
  if (text.size() <= kShown) {
    return quoted_escaped(text);
  }
  return quoted_escaped(text.substr(0, kShown)) + "...";
}

std::string_view attribute_word(std::int16_t attribute) {
  return attribute == 0 ? "normal" : attribute == 1 ? "bright" : "";
}

std::optional<int> number_of_word(std::string_view word, ValueKind kind) {
  std::string upper = upper_case(without_blanks(word));
  if (kind == ValueKind::kAttribute) {
    constexpr std::string_view kNormal[] = {"NORMAL", "DIM", "LOW", "DARK",
                                            "NO",     "N",   "OFF", "FALSE"};
    constexpr std::string_view kBright[] = {"BRIGHT", "BOLD", "HIGH", "HI",  "LIGHT",
                                            "YES",    "Y",    "ON",   "TRUE"};
    return std::ranges::find(kNormal, upper) != std::end(kNormal)   ? std::optional<int>(0)
           : std::ranges::find(kBright, upper) != std::end(kBright) ? std::optional<int>(1)
                                                                    : std::nullopt;
  }
  // A kind that is neither colour gets -1, which switches off both lookups below and leaves the
  // result empty.
  int first = kind == ValueKind::kForegroundCode   ? kFirstForegroundCode
              : kind == ValueKind::kBackgroundCode ? kFirstBackgroundCode
                                                   : -1;
  // "bright cyan", "light blue", "LightCyan": the brightness is the
  // attribute's.
  if (std::optional<std::string> rest = after_brightness(upper)) {
    upper = *rest;
  }
  // "black background", "cyan fg": the place already says which.
  for (std::string_view which : {" BACKGROUND", " FOREGROUND", " BG", " FG"}) {
    // Each ending starts with a blank, so a bare "BACKGROUND" is left alone. For a background,
    // "bright blue bg" is "BLUE BG" by now, becomes "BLUE" here and ends as 40 + 4 = 44.
    if (upper.ends_with(which)) {
      upper = std::string(without_blanks(upper.substr(0, upper.size() - which.size())));
    }
  }
  // Other names for the eight, as paint programs and the PC's palette give
  // them.
  constexpr std::pair<std::string_view, int> kOtherNames[] = {
      {"BROWN", 3},  {"ORANGE", 3}, {"NAVY", 4},   {"PURPLE", 5}, {"VIOLET", 5},
      {"PINK", 5},   {"TEAL", 6},   {"AQUA", 6},   {"GREY", 7},   {"GRAY", 7},
      {"SILVER", 7}, {"LIME", 2},   {"MAROON", 1},
  };
  for (std::size_t k = 0; first >= 0 && k < kColourNames.size(); ++k) {
    if (upper == upper_case(kColourNames[k])) {
      return first + static_cast<int>(k);
    }
  }
  for (const auto& [name, index] : kOtherNames) {
    if (first >= 0 && upper == name) {
      return first + index;
    }
  }
  return std::nullopt;
}

bool names_a_bright_colour(std::string_view text) {
  return after_brightness(upper_case(without_blanks(text))).has_value();
}

bool is_brightness_word(std::string_view word) {
  std::string upper = upper_case(word);
  return upper == "BRIGHT" || upper == "LIGHT" || upper == "BOLD" || upper == "HI" ||
         upper == "HIGH";
}

std::string colour_words(std::int16_t attribute, std::int16_t code) {
  if (is_background_code(code)) {
    return std::string(kColourNames[static_cast<std::size_t>(code - 40)]) + " background";
  }
  if (!is_foreground_code(code)) {
    return std::string();
  }
  std::string words(kColourNames[static_cast<std::size_t>(code - 30)]);
  return (attribute == 1 ? "bright, " : "") + words + " foreground";
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    // The first part is tested for before the last, since a lone part is both and takes no "and".
    text += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k];
  }
  return text;
}

std::string other_case_fix(const std::string& found, std::string_view give,
                           const std::string& wanted) {
  return escaped_bytes(found) +
         " is here; names differ by case on this system: " + std::string(give) +
         " that name, or rename the file to " + escaped_bytes(wanted);
}

std::string near_name_there(const std::string& found) {
  return "a file named " + quoted_escaped(found) + " is there, one slip of the hand from that name";
}

std::string values_span(int first, int last) {
  return first == last ? "value " + std::to_string(first)
                       : "values " + std::to_string(first) + " to " + std::to_string(last);
}

std::string values_named(const std::vector<int>& values) {
  std::vector<std::string> spans;
  // Each pass takes one run of consecutive values and moves `first` past it: 3, 4, 5 and 44 give
  // the spans "3 to 5" and "44".
  for (std::size_t first = 0; first < values.size();) {
    std::size_t last = first;
    while (last + 1 < values.size() && values[last + 1] == values[last] + 1) {
      ++last;
    }
    spans.push_back(std::to_string(values[first]) +
                    (last > first ? " to " + std::to_string(values[last]) : ""));
    first = last + 1;
  }
  // The plural goes by the values, not the spans: 3, 4 and 5 make one span but are still "values".
  return (values.size() == 1 ? "value " : "values ") + joined(spans);
}

std::string ordinal(int number) {
  int last_two = number % 100;
  int last = number % 10;
  // 11 to 13 are tested first, by the last two digits: 112 is "112th", though 122 is "122nd".
  std::string_view suffix = last_two >= 11 && last_two <= 13 ? "th"
                            : last == 1                      ? "st"
                            : last == 2                      ? "nd"
                            : last == 3                      ? "rd"
                                                             : "th";
  return std::to_string(number) + std::string(suffix);
}

std::string counted(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace quorveld
