/*
 * Judges one configuration value at a time and adds what is wrong with it to a FindingList.
 * judge_value looks up the value's position and sends it to the judge of its kind: title, path or
 * text by its bytes, a colour value first as a number and then as an attribute or a code. The
 * judges only add findings, so one value may get several, while path_mistake returns the first
 * mistake it meets. The Config is optional and serves only to tell what a bad colour value does to
 * the RIP bulletin.
 */
#include "check/value_findings.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/visible_text.h"
#include "bulletins/rip_bulletin.h"
#include "check/reading_findings.h"
#include "check/words.h"
#include "input/config_positions.h"
#include "input/decimal.h"
#include "system/file_system.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

// The first control byte inside the blanks at the ends, or npos: a tab at
// either end is named as a blank.
std::size_t find_control(std::string_view text) {
  // The index returned counts from the start of the whole text, blanks included, so callers only
  // add 1 to get the column.
  BlankEnds ends = blank_ends(text);
  for (std::size_t at = ends.before.size(); at < text.size() - ends.after.size(); ++at) {
    if (is_control_byte(static_cast<unsigned char>(text[at]))) {
      return at;
    }
  }
  return std::string_view::npos;
}

// "it" for a single tab, "them" for the rest.
std::string them(std::string_view text) {
  return one_tab_around(text) ? "it" : "them";
}

// Whether the cut after Config::kTitleLimit falls inside a UTF-8 sequence.
bool cuts_a_character(std::string_view text) {
  constexpr std::size_t kLimit = Config::kTitleLimit;
  // A sequence has at most 4 bytes, so only one starting in the last 3 bytes before the limit can
  // cross it. Two bytes starting at kLimit - 1 cross (2 > 1); three starting at kLimit - 3 end
  // exactly at the cut (3 > 3 is false). The text must be longer than the limit, as judge_title
  // makes sure, because these bytes are read unchecked.
  for (std::size_t k = kLimit - 3; k < kLimit; ++k) {
    if (utf8_length_at(text, k) > kLimit - k) {
      return true;
    }
  }
  return false;
}

// How a value that is not NONE comes close to it.
enum class NoneLook {
  kFar,        // nothing like it, or NONE itself
  kOtherCase,  // "none", "None"
  kBlanks,     // NONE with blanks at its ends
};

NoneLook none_look(std::string_view text) {
  std::string_view bare = without_blanks(text);
  // The length test also keeps std::equal below inside the four letters of "NONE", since it takes
  // its length from `bare` alone.
  if (bare.size() != 4 || text == kNone) {
    return NoneLook::kFar;
  }
  // " NONE" ends here. " none " has both faults and goes on to kOtherCase, so the advice to write
  // it in upper case comes first.
  if (bare == kNone) {
    return NoneLook::kBlanks;
  }
  bool other_case = std::equal(bare.begin(), bare.end(), "NONE", [](char a, char b) {
    return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
  });
  return other_case ? NoneLook::kOtherCase : NoneLook::kFar;
}

// Where a finding belongs: the number of the value, which also indexes kConfigPositions, and its
// line in the configuration.
struct Place {
  int value;
  int line;
};

// The checks are independent of each other, so a title that is too long and also holds a control
// byte gets both warnings.
void judge_title(FindingList& found, Place at, std::string_view text) {
  if (std::string blanks = blanks_around(text); !blanks.empty()) {
    found.warn(at.value, at.line,
               "the title has " + blanks + ", which " + (one_tab_around(text) ? "moves" : "move") +
                   " it off the centre",
               "remove " + them(text));
  }
  if (text.size() > Config::kTitleLimit) {
    std::string_view dropped = text.substr(Config::kTitleLimit);
    // Shows at most 20 of the dropped bytes, to keep the finding short: with 25 dropped it shows
    // 20 and adds "and 5 characters more".
    std::string shown = quoted_escaped(dropped.substr(0, 20));
    if (dropped.size() > 20) {
      shown += " and " + std::to_string(dropped.size() - 20) + " characters more";
    }
    found.warn(
        at.value, at.line,
        "the title has " + std::to_string(text.size()) +
            " characters; the bulletins cut it after " + std::to_string(Config::kTitleLimit) +
            (cuts_a_character(text) ? " (inside a UTF-8 character)" : "") + ", dropping " + shown,
        "shorten it to " + std::to_string(Config::kTitleLimit) + " characters");
  }
  // Only the first control byte is named; the next one shows up once this is removed and the check
  // runs again.
  std::size_t control = find_control(text);
  if (control != std::string_view::npos) {
    found.warn(at.value, at.line,
               "the title holds the control byte " + escaped_bytes(text.substr(control, 1)) +
                   " at column " + std::to_string(control + 1),
               "remove it");
  }
  for (std::size_t k = 0; k < text.size(); ++k) {
    // A length of 0 means no sequence starts here. The first one found ends the search, so a title
    // full of accented letters gets one warning, not one for each letter.
    if (std::size_t length = utf8_length_at(text, k)) {
      found.warn(at.value, at.line,
                 "the title holds UTF-8 text (" + escaped_bytes(text.substr(k, length)) +
                     " at column " + std::to_string(k + 1) +
                     "), which callers see as other characters",
                 "write it in code page 437 or plain ASCII");
      return;
    }
  }
}

// What a run does with a path that names another file than meant.
std::string what_a_run_does(Place at, std::string_view path) {
  // The log is the one path a run reads from; the other paths are written to, and the position's
  // meaning says what goes there.
  if (at.value == kLogPathValue) {
    return "it would read the log from a file named " + quoted_escaped(path);
  }
  return "it would write " +
         std::string(kConfigPositions[static_cast<std::size_t>(at.value)].meaning) +
         " to a file named " + quoted_escaped(path);
}

// At most one finding comes from here, as the branches exclude each other. NONE itself passes
// through all of them: none_look calls it kFar, and path_mistake finds nothing in it.
void judge_path(FindingList& found, Place at, std::string_view path) {
  NoneLook look = none_look(path);
  if (look == NoneLook::kOtherCase) {
    found.warn(at.value, at.line,
               quoted_escaped(path) + " is not NONE: a run takes it as the name of a file",
               "write NONE in upper case to switch it off");
  } else if (look == NoneLook::kBlanks) {
    // Blanks make NONE a file name like any other, so this is tested before path_mistake, which
    // would speak of the blanks but not of NONE.
    found.warn(at.value, at.line,
               quoted_escaped(path) + " has " + blanks_around(path) +
                   ", so it is a path, not NONE: a run takes it as the name of a file",
               "remove " + them(path));
  } else if (std::optional<PathMistake> mistake = path_mistake(path)) {
    found.warn(
        at.value, at.line,
        mistake->problem + (mistake->names_another_file ? ": " + what_a_run_does(at, path) : ""),
        mistake->fix, FindingKind::kPath);
  }
}

void judge_text(FindingList& found, Place at, std::string_view text) {
  NoneLook look = none_look(text);
  if (look == NoneLook::kOtherCase) {
    found.warn(at.value, at.line,
               quoted_escaped(text) + " is not NONE: every bulletin shows it as a line of text",
               "write NONE in upper case to switch it off");
  } else if (look == NoneLook::kBlanks) {
    // Unlike blanks around other texts, spaces are reported here too, because they decide whether
    // the line is switched off or shown.
    found.warn(at.value, at.line,
               quoted_escaped(text) + " has " + blanks_around(text) +
                   ", so it is a text, not NONE: every bulletin shows it as a line of text",
               "remove " + them(text));
  } else if (std::string blanks = blanks_around(text); blanks.find("tab") != std::string::npos) {
    // Spaces around a text may be meant as they stand; a tab seldom is.
    found.warn(at.value, at.line,
               "the text has " + blanks + ", which every bulletin sends to callers as it stands",
               "remove " + them(text) + ", unless you mean to send " + them(text));
  }
  // Runs whatever the branches above found. find_control skips the blanks at the ends, so a tab
  // reported there is not reported again as a control byte.
  std::size_t control = find_control(text);
  if (control != std::string_view::npos) {
    found.warn(at.value, at.line,
               "the text holds terminal control bytes (" + escaped_bytes(text.substr(control, 1)) +
                   " at column " + std::to_string(control + 1) +
                   "), which every bulletin sends to callers as they stand",
               "remove them, unless they are terminal commands you mean to send");
  }
}

// How the decimal conversion took the text, if not as the plain number it
// looks like. Returns false when the text holds no number at all.
bool judge_number(FindingList& found, Place at, std::string_view as_read, std::int16_t stored) {
  std::string_view text = without_blanks(as_read);
  // `digits` is where the digits should start and `end` where they stop. For "-12x" they are 1 and
  // 3, and since 3 is below the length 4, text follows the number.
  std::size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  // When nothing but digits follows, the search gives npos, which min turns into the length of the
  // text.
  std::size_t end = std::min(text.find_first_not_of("0123456789", digits), text.size());
  // No digit at all: an empty value, a lone sign, or a word. The caller stops here, so the 0 read
  // in its place is not judged as a colour as well.
  if (end == digits) {
    found.warn(at.value, at.line, quoted_escaped(as_read) + " is not a number, so a run reads 0",
               "write a number");
    return false;
  }
  if (std::string blanks = blanks_around(as_read); !blanks.empty()) {
    found.warn(at.value, at.line, "the number has " + blanks, "remove " + them(as_read));
  }
  if (end < text.size()) {
    // Comes before the size test, so a number with text after it is reported for that text alone,
    // even if it is too large as well.
    found.warn(
        at.value, at.line,
        "the number has text after it, which a run ignores: it reads " + std::to_string(stored),
        "write only the number");
  } else if (parse_decimal_64(text) != stored) {
    found.warn(at.value, at.line,
               "the number does not fit 16 bits, so a run keeps its low 16 bits, " +
                   std::to_string(stored),
               "write a number from 0 to 255");
  }
  // Also true after a warning: the number a run ends up with still has to be judged as an
  // attribute or a code.
  return true;
}

// What an attribute other than 0 or 1 at colour value `index` does to the
// RIP bulletin, as its colours show: the walk that translates the pairs
// takes it for no attribute, which leaves the code after it untranslated
// and, where that code is a 0 or a 1, puts the pairs after it out of step.
// Nothing where the RIP bulletin comes out as with a 0 or a 1 there.
std::string rip_effect_of_attribute(const ColourTable& colours, std::size_t index) {
  // Works by trial: the palette is built with the value as read, with a 0 and with a 1 in its
  // place, and the three are compared.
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
    // The code of a pair is the odd one of its two values: an attribute at index 4 belongs to pair
    // 2, whose code stands at index 5.
    std::size_t code = static_cast<std::size_t>(2 * pair + 1);
    // The code has to differ from both trials, as 0 and 1 may rightly give different colours;
    // matching either one counts as a normal result.
    bool differs = as_read[code] != as_normal[code] && as_read[code] != as_bright[code];
    if (rip_draws_pair(pair) && differs) {
      (pair == own_pair ? own : others) = true;
    }
  }
  // Tested before `own`, because pairs out of step are the wider effect and only one sentence is
  // added.
  if (others) {
    return "; the RIP bulletin then takes the colour values after it out of step";
  }
  if (own) {
    // `index` is that of an attribute, so the value after it is the code of the same pair.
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
  // Without a Config, or with the RIP bulletin switched off, there is no effect to describe and
  // the warning stands without it.
  if (config != nullptr && config->rip_path != kNone) {
    rip = rip_effect_of_attribute(config->colours,
                                  static_cast<std::size_t>(at.value - kFirstColourValue));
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
  // Integer division gives both values of a pair the same number: offsets 4 and 5 are pair 2.
  int pair = (at.value - kFirstColourValue) / 2;
  // The RIP note is made only when that bulletin is written and draws this pair, so it does not
  // warn of output nobody gets.
  bool in_rip = config != nullptr && config->rip_path != kNone && rip_draws_pair(pair);
  std::string rip_digits = in_rip ? "; the RIP bulletin writes it as " + rip_hex(code) +
                                        ", more than its two hex digits hold"
                                  : "";
  constexpr std::int16_t kLargestTwoDigits = 0xFF;
  // The ranges are tested from the widest fault to the narrowest, so one code gets one warning.
  // Only this first case adds the RIP note, since values from 0 to 255 fit two hex digits.
  if (code < 0 || code > kLargestTwoDigits) {
    found.warn(at.value, at.line,
               "the colour value " + shown + (code < 0 ? " is below 0" : " is over 255") +
                   ", no colour code" + rip_digits,
               "use " + wanted + " here");
  } else if (foreground ? is_background_code(code) : is_foreground_code(code)) {
    // Foreground and background codes of one colour lie 10 apart, so a 41 where a foreground is
    // expected leads to the suggestion 31.
    int same_colour = foreground ? code - 10 : code + 10;
    found.warn(at.value, at.line,
               shown + " is a " + (foreground ? "background" : "foreground") + " code where a " +
                   (foreground ? "foreground" : "background") + " is expected",
               "use " + wanted + " here (" + std::to_string(same_colour) + " for the same colour)");
  } else if (!(foreground ? is_foreground_code(code) : is_background_code(code))) {
    // What is left lies between 0 and 255 but in neither range, so no matching colour can be
    // suggested.
    found.warn(at.value, at.line, shown + " is no colour code", "use " + wanted + " here");
  }
}

// Whether the path begins with a drive ("C:", "C:\", "C:/") or a share
// ("\\server"), as only Windows writes paths.
bool is_windows_path(std::string_view path) {
  bool letter =
      !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  // "C:" alone counts, but "C:notes" does not: after the colon a separator has to follow. The size
  // test comes first, so path[2] is read only when it exists.
  bool drive = letter && path.size() >= 2 && path[1] == ':' &&
               (path.size() == 2 || path[2] == '\\' || path[2] == '/');
  return drive || path.starts_with("\\\\");
}

// Where a comment stands after the path: a ";" after a blank, with the path
// before it; npos when there is none.
std::size_t comment_after(std::string_view path) {
  // Tries each ";" in turn. "a.txt ; main" gives the index of the ";", while "a;b.txt" has no
  // blank before it and " ;x" has no path before it, so neither counts.
  for (std::size_t at = path.find(';'); at != std::string_view::npos; at = path.find(';', at + 1)) {
    if (at > 0 && is_blank(path[at - 1]) && !without_blanks(path.substr(0, at)).empty()) {
      return at;
    }
  }
  return std::string_view::npos;
}

}  // namespace

// The order of the tests matters, since only the first mistake is returned. Its last field tells
// judge_path whether to add what a run would do with the name.
std::optional<PathMistake> path_mistake(std::string_view path) {
  std::string_view bare = without_blanks(path);
  // Goes first because a comment hides the quotes: in "'a.txt' ; main" the last character is no
  // quote, so the next test would miss it.
  if (std::size_t comment = comment_after(path); comment != std::string_view::npos) {
    return PathMistake{
        "the path ends with a comment (" + quoted_escaped(without_blanks(path.substr(comment))) +
            "), which a run takes as part of the name",
        "remove the comment, or put it on a line of its own that starts with \";\"", true};
  }
  // At least two characters are needed, or a lone quote would count as both the opening and the
  // closing one.
  bool quoted = bare.size() >= 2 && (bare.front() == '"' || bare.front() == '\'') &&
                bare.back() == bare.front();
  if (quoted) {
    return PathMistake{"the path is in quotes, which a run takes as part of the name",
                       "remove the quotes", true};
  }
  // Comes before the test for any backslash, which would also catch "C:\logs" but give advice that
  // does not help with a drive. It also catches "C:/logs", which holds no backslash.
  if (!backslash_separates_folders() && is_windows_path(bare)) {
    std::string what = bare.starts_with("\\\\")
                           ? std::string("a network share (\\\\)")
                           : "a drive (" + escaped_bytes(bare.substr(0, 2)) + ")";
    return PathMistake{
        "the path is a Windows path, with " + what + " that this system does not have",
        "this is a Windows path; give this system's path of that file", true};
  }
  if (!backslash_separates_folders() && path.find('\\') != std::string_view::npos) {
    return PathMistake{
        "the path holds \"\\\", which this system takes as part of a file name, "
        "not as a separator of folders: a run would take " +
            quoted_escaped(path) + " as the name of one file",
        "write the path with \"/\" between its folders", false};
  }
  // Blanks come last: the tests for quotes and drives look at the path without them, so those
  // mistakes are found even when blanks surround the path.
  if (std::string blanks = spaces_around_path(path, kFileNamesKeepTrailingSpaces);
      !blanks.empty()) {
    return PathMistake{blanks, "remove " + them(path), false};
  }
  return std::nullopt;
}

void judge_value(FindingList& found, int value, int line, std::string_view text,
                 const Config* config) {
  // `value` indexes the table unchecked, so it has to be the number of a known position.
  const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(value)];
  Place at{value, line};
  if (position.text != nullptr) {
    // Done for titles, paths and texts alike, ahead of the judge of the kind, so a code-page
    // warning comes before the others on the same value.
    judge_code_page(found, value, line, text, kind_name(position.kind));
    switch (position.kind) {
      case ValueKind::kTitle:
        return judge_title(found, at, text);
      case ValueKind::kPath:
        return judge_path(found, at, text);
      default:
        return judge_text(found, at, text);
    }
  }
  std::int16_t stored = parse_decimal_16(text);
  // Judges the spelling of the number first; only a text that holds a number goes on to be judged
  // by its meaning.
  if (!judge_number(found, at, text, stored)) {
    return;
  }
  if (position.kind == ValueKind::kAttribute) {
    judge_attribute(found, at, stored, config);
  } else {
    judge_code(found, at, position.kind, stored, config);
  }
}

}  // namespace quorveld
