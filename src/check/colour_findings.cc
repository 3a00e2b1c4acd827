#include "check/colour_findings.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bulletins/rip_bulletin.h"
#include "check/line_looks.h"
#include "check/path_mistakes.h"
#include "check/value_findings.h"
#include "check/words.h"
#include "input/config_positions.h"
#include "input/decimal.h"

namespace quorveld {
namespace {

struct Place {
  int value;
  int line;
};

// The number a text means where it holds letters that look like digits, the
// letter O for a 0, l or I for a 1, as the value's place takes it; and the
// first such letter.
struct LookAlike {
  std::string number;
  char letter = '\0';
};

std::optional<LookAlike> look_alike_number(std::string_view text, ValueKind kind) {
  LookAlike meant{std::string(text)};
  for (char& c : meant.number) {
    char digit = c == 'O' || c == 'o' ? '0' : c == 'l' || c == 'I' ? '1' : c;
    meant.letter = meant.letter == '\0' && digit != c ? c : meant.letter;
    c = digit;
  }
  if (meant.letter == '\0' || !fits(kind, meant.number)) {
    return std::nullopt;
  }
  return meant;
}

// The number a text with a blank, a dot or a comma inside it means, "3 7"
// or "3.7" for 37, where it fits the place.
std::optional<std::string> number_with_a_blank(std::string_view text, ValueKind kind) {
  std::string joined_up(text);
  std::erase_if(joined_up, [](char c) { return is_blank(c) || c == '.' || c == ','; });
  if (joined_up.size() == text.size() || !fits(kind, joined_up)) {
    return std::nullopt;
  }
  return joined_up;
}

// The number of a hexadecimal text as C and assembly write it: 0x2C, 2Ch.
std::optional<long> hexadecimal(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
  } else if (text.size() > 1 && (text.back() == 'h' || text.back() == 'H')) {
    text.remove_suffix(1);
  } else {
    return std::nullopt;
  }
  long number = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0 || number > 0xFFFF) {
      return std::nullopt;
    }
    number = 16 * number + digit;
  }
  return text.empty() ? std::nullopt : std::optional<long>(number);
}

// The number a text means where it was typed with shift held, "!" for 1:
// the symbols above the digits of a US keyboard, as the place takes them.
std::optional<std::string> shifted_number(std::string_view text, ValueKind kind) {
  constexpr std::string_view kShifted = ")!@#$%^&*(";
  std::string meant(text);
  bool shifted = false;
  for (char& c : meant) {
    if (std::size_t digit = kShifted.find(c); digit != std::string_view::npos) {
      c = static_cast<char>('0' + digit);
      shifted = true;
    }
  }
  return shifted && fits(kind, meant) ? std::optional<std::string>(meant) : std::nullopt;
}

// The number a text means where it is written in full-width digits, as an
// East Asian input method types them (UTF-8 EF BC 90 to EF BC 99).
std::optional<std::string> full_width_number(std::string_view text, ValueKind kind) {
  std::string meant;
  for (std::size_t at = 0; at < text.size(); at += 3) {
    if (!text.substr(at).starts_with("\xEF\xBC") || at + 2 >= text.size() ||
        static_cast<unsigned char>(text[at + 2]) < 0x90 ||
        static_cast<unsigned char>(text[at + 2]) > 0x99) {
      return std::nullopt;
    }
    meant += static_cast<char>('0' + static_cast<unsigned char>(text[at + 2]) - 0x90);
  }
  return !meant.empty() && fits(kind, meant) ? std::optional<std::string>(meant) : std::nullopt;
}

// What a value of `kind` may be, for a fix: "0 (normal) or 1 (bright)".
std::string what_fits(ValueKind kind) {
  return kind == ValueKind::kAttribute        ? "0 (normal) or 1 (bright)"
         : kind == ValueKind::kForegroundCode ? "a foreground code, 30 to 37"
                                              : "a background code, 40 to 47";
}

// The first number in the text, after `from`, that fits a value of `kind`:
// the 36 of "#36", "[36m" or "0;36".
std::optional<std::string> number_that_fits(std::string_view text, ValueKind kind,
                                            std::size_t from = 0) {
  for (std::size_t at = text.find_first_of("0123456789", from); at != std::string_view::npos;) {
    std::size_t end = std::min(text.find_first_not_of("0123456789", at), text.size());
    std::string number(text.substr(at, end - at));
    if (fits(kind, number)) {
      return number;
    }
    at = text.find_first_of("0123456789", end);
  }
  return std::nullopt;
}

// The ANSI colour (0 black to 7 white) nearest an RGB colour as web pages
// and paint programs write one: "#0000AA", "#0AA", "rgb(0,0,170)" or
// "0,0,170". Each of red, green and blue counts where it is over a quarter.
std::optional<int> rgb_colour(std::string_view text) {
  std::vector<int> channels;
  auto hex = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  if (text.starts_with('#') && (text.size() == 7 || text.size() == 4)) {
    std::size_t width = text.size() == 7 ? 2 : 1;
    for (std::size_t at = 1; at < text.size(); at += width) {
      int high = hex(text[at]);
      int low = hex(text[at + width - 1]);
      if (high < 0 || low < 0) {
        return std::nullopt;
      }
      channels.push_back(16 * high + low);
    }
  } else {
    std::string_view numbers = text;
    if (upper_case(text.substr(0, 4)) == "RGB(" && text.ends_with(')')) {
      numbers = text.substr(4, text.size() - 5);
    }
    for (std::size_t at = 0; at <= numbers.size();) {
      std::size_t end = std::min(numbers.find(',', at), numbers.size());
      std::string_view part = without_blanks(numbers.substr(at, end - at));
      if (part.empty() || part.size() > 3 ||
          part.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
      }
      channels.push_back(static_cast<int>(parse_decimal_64(part)));
      at = end + 1;
    }
  }
  if (channels.size() != 3 || std::ranges::any_of(channels, [](int c) { return c > 255; })) {
    return std::nullopt;
  }
  constexpr int kQuarter = 0x40;
  return (channels[0] > kQuarter ? 1 : 0) + (channels[1] > kQuarter ? 2 : 0) +
         (channels[2] > kQuarter ? 4 : 0);
}

// How the decimal conversion took the text, if not as the plain number it
// looks like. Returns false when the finding already says what is wrong
// with the number a run reads.
bool judge_number(FindingList& found, Place at, std::string_view as_read, std::int16_t stored) {
  std::string_view text = without_blanks(as_read);
  std::size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  std::size_t end = std::min(text.find_first_not_of("0123456789", digits), text.size());
  ValueKind kind = kConfigPositions[static_cast<std::size_t>(at.value)].kind;
  std::string reads = "a run reads " + std::to_string(stored);
  if (std::optional<LookAlike> meant = look_alike_number(text, kind)) {
    found.warn(at.value, at.line,
               quoted_escaped(as_read) + " holds the letter " + std::string(1, meant->letter) +
                   ", not the digit " + (meant->letter == 'O' || meant->letter == 'o' ? "0" : "1") +
                   ": " + reads,
               "write " + meant->number);
    return false;
  }
  if (std::optional<std::string> meant = full_width_number(text, kind)) {
    found.warn(at.value, at.line,
               quoted_escaped(as_read) + " is " + *meant +
                   " in full-width digits, which are UTF-8, not digits: " + reads,
               "write " + *meant);
    return false;
  }
  if (std::optional<std::string> meant = shifted_number(text, kind)) {
    found.warn(at.value, at.line,
               quoted_escaped(as_read) + " is " + *meant + " typed with shift held: " + reads,
               "write " + *meant);
    return false;
  }
  if (NoneLook look = none_look(text);
      text == kNone || look == NoneLook::kOtherCase || look == NoneLook::kOtherWord) {
    // No colour is no value here: a code for the terminal's own colours.
    found.warn(at.value, at.line, quoted_escaped(as_read) + " switches no colour off: " + reads,
               kind == ValueKind::kAttribute        ? "write 0 (normal)"
               : kind == ValueKind::kForegroundCode ? "write 37 (white), the usual colour of text"
                                                    : "write 40 (black), the usual background");
    return false;
  }
  if (std::optional<int> colour = rgb_colour(text); colour && kind != ValueKind::kAttribute) {
    int code = (kind == ValueKind::kForegroundCode ? kFirstForegroundCode : kFirstBackgroundCode) +
               *colour;
    found.warn(at.value, at.line,
               quoted_escaped(as_read) + " is an RGB colour, which a run reads as " +
                   std::to_string(stored),
               "write " + std::to_string(code) + ", the nearest of the eight ANSI colours (" +
                   colour_words(0, static_cast<std::int16_t>(code)) + ")");
    return false;
  }
  if (std::optional<long> hex = hexadecimal(text); hex && fits(kind, std::to_string(*hex))) {
    found.warn(at.value, at.line,
               quoted_escaped(as_read) + " is a hexadecimal number, which a run reads as " +
                   std::to_string(stored),
               "write " + std::to_string(*hex) + ", the same number in decimal");
    return false;
  }
  std::optional<std::string_view> setting = setting_value(text);
  if (end == digits && setting && fits(kind, *setting)) {
    std::optional<PathMistake> mistake =
        setting_mistake(text, "a run finds no number at its start and reads 0");
    found.warn(at.value, at.line, mistake->problem, mistake->fix);
    return false;
  }
  if (end == digits) {
    std::optional<int> number = number_of_word(text, kind);
    std::optional<std::string> inside = number_that_fits(text, kind);
    found.warn(at.value, at.line, quoted_escaped(as_read) + " is not a number, so a run reads 0",
               number ? "write " + std::to_string(*number) + ", the number of " +
                            escaped_bytes(without_blanks(text)) + " here" +
                            (kind == ValueKind::kForegroundCode && names_a_bright_colour(text)
                                 ? ", and 1 (bright) as the attribute before it"
                                 : "")
               : inside ? "write only the number, " + *inside
                        : std::string("write a number"));
    return false;
  }
  if (std::optional<std::string> joined_up = number_with_a_blank(text, kind)) {
    found.warn(at.value, at.line,
               quoted_escaped(as_read) + " has " +
                   (text.find_first_of(" \t") != std::string_view::npos
                        ? std::string("a blank")
                        : quoted_escaped(text.substr(text.find_first_of(".,"), 1))) +
                   " inside the number: " + reads + " and drops the rest",
               "write " + *joined_up);
    return false;
  }
  if (std::string blanks = blanks_around(as_read); !blanks.empty()) {
    found.warn(at.value, at.line, "the number has " + blanks, "remove " + them(as_read));
  }
  if (end < text.size()) {
    std::string number = std::to_string(stored);
    std::optional<std::string> later = number_that_fits(text, kind, end);
    found.warn(at.value, at.line,
               "the number has text after it, " + quoted_escaped(text.substr(end)) +
                   ", which a run drops: it reads " + number,
               fits(kind, number) ? "write only the number, " + number
               : later            ? "write only the number that fits here, " + *later
                                  : "write only the number: " + what_fits(kind));
    // What is wrong with the number it reads is told: what fits here.
    return fits(kind, number) || !later;
  } else if (parse_decimal_64(text) != stored) {
    found.warn(at.value, at.line,
               "the number does not fit 16 bits, so a run keeps its low 16 bits, " +
                   std::to_string(stored),
               "write a number from 0 to 255");
  }
  return true;
}

// What an attribute other than 0 or 1 at colour value `index` does to the
// RIP bulletin, as its colours show: the walk that translates the pairs
// takes it for no attribute, which leaves the code after it untranslated
// and, where that code is a 0 or a 1, puts the pairs after it out of step.
// Nothing where the RIP bulletin comes out as with a 0 or a 1 there.
std::string rip_effect_of_attribute(const ColourTable& colours, std::size_t index) {
  ColourTable normal = colours;
  ColourTable bright = colours;
  normal.values[index] = 0;
  bright.values[index] = 1;
  const auto as_read = rip_palette(colours);
  const auto as_normal = rip_palette(normal);
  const auto as_bright = rip_palette(bright);
  int own_pair = static_cast<int>(index / 2);
  bool own = false;
  bool others = false;
  for (int pair = 0; pair < ColourTable::kValues / 2; ++pair) {
    std::size_t code = static_cast<std::size_t>(2 * pair + 1);
    bool differs = as_read[code] != as_normal[code] && as_read[code] != as_bright[code];
    if (rip_draws_pair(pair) && differs) {
      (pair == own_pair ? own : others) = true;
    }
  }
  if (others) {
    return "; the RIP bulletin then takes the colour values after it out of step";
  }
  if (own) {
    return "; the RIP bulletin then leaves the colour code after it, " +
           std::to_string(colours.values[index + 1]) + ", untranslated, outside its 16 colours";
  }
  return "";
}

void judge_attribute(FindingList& found, Place at, std::int16_t attribute, const Config* config) {
  if (attribute == 0 || attribute == 1) {
    return;
  }
  std::string rip;
  if (config != nullptr && config->rip_path != kNone) {
    rip = rip_effect_of_attribute(
        config->colours,
        static_cast<std::size_t>(kConfigPositions[static_cast<std::size_t>(at.value)].colour));
  }
  found.warn(
      at.value, at.line,
      "the attribute " + std::to_string(attribute) + " is neither 0 (normal) nor 1 (bright)" + rip,
      "write 0 or 1");
}

void judge_code(FindingList& found, Place at, ValueKind kind, std::int16_t code,
                const Config* config) {
  bool foreground = kind == ValueKind::kForegroundCode;
  std::string wanted = foreground ? "30 to 37" : "40 to 47";
  std::string shown = std::to_string(code);
  int pair = kConfigPositions[static_cast<std::size_t>(at.value)].colour / 2;
  bool in_rip = config != nullptr && config->rip_path != kNone && rip_draws_pair(pair);
  std::string rip_digits = in_rip ? "; the RIP bulletin writes it as " + rip_hex(code) +
                                        ", more than its two hex digits hold"
                                  : "";
  constexpr std::int16_t kLargestTwoDigits = 0xFF;
  if (code < 0 || code > kLargestTwoDigits) {
    found.warn(at.value, at.line,
               "the colour value " + shown + (code < 0 ? " is below 0" : " is over 255") +
                   ", no colour code" + rip_digits,
               "use " + wanted + " here");
  } else if (foreground ? is_background_code(code) : is_foreground_code(code)) {
    int same_colour = foreground ? code - 10 : code + 10;
    found.warn(at.value, at.line,
               shown + " is a " + (foreground ? "background" : "foreground") + " code where a " +
                   (foreground ? "foreground" : "background") + " is expected",
               "use " + wanted + " here (" + std::to_string(same_colour) + " for the same colour)");
  } else if (int first = foreground ? 90 : 100; code >= first && code <= first + 7) {
    // Newer terminals' bright colours, which the bulletins' callers may not
    // have: the attribute makes a colour bright here.
    std::string same = std::to_string(code - 60);
    found.warn(at.value, at.line,
               shown + " is a bright colour code of newer terminals, no colour code here",
               "write " + same +
                   (foreground ? ", and 1 (bright) as the attribute before it"
                               : " (a background has no bright colours here)"));
  } else if (code >= 8 && code <= 15) {
    // DOS numbers its sixteen colours 0 to 15, the bright ones from 8 on;
    // 0 to 7 might be the order of either, so only these tell.
    constexpr int kDosToAnsi[] = {0, 4, 2, 6, 1, 5, 3, 7};
    constexpr std::string_view kDosNames[] = {"dark grey",  "light blue", "light green",
                                              "light cyan", "light red",  "light magenta",
                                              "yellow",     "white"};
    std::string same = std::to_string((foreground ? 30 : 40) + kDosToAnsi[code - 8]);
    found.warn(at.value, at.line,
               shown + " is " + std::string(kDosNames[code - 8]) +
                   " in the colour numbers of DOS, no colour code here",
               "write " + same +
                   (foreground ? ", and 1 (bright) as the attribute before it"
                               : " (a background has no bright colours here)"));
  } else if (!(foreground ? is_foreground_code(code) : is_background_code(code))) {
    found.warn(at.value, at.line, shown + " is no colour code", "use " + wanted + " here");
  }
}

}  // namespace

void judge_colour_value(FindingList& found, int value, int line, std::string_view text,
                        const Config* config) {
  Place at{value, line};
  ValueKind kind = kConfigPositions[static_cast<std::size_t>(value)].kind;
  std::int16_t stored = parse_decimal_16(text);
  if (!judge_number(found, at, text, stored)) {
    return;
  }
  if (kind == ValueKind::kAttribute) {
    judge_attribute(found, at, stored, config);
  } else {
    judge_code(found, at, kind, stored, config);
  }
}

}  // namespace quorveld
