#include "check/value_findings.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/visible_text.h"
#include "check/reading_findings.h"
#include "check/words.h"
#include "input/decimal.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

bool has_blanks_around(std::string_view text) {
  return !text.empty() && (is_blank(text.front()) || is_blank(text.back()));
}

// The first control byte, or npos.
std::size_t find_control(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (is_control_byte(static_cast<unsigned char>(text[at]))) {
      return at;
    }
  }
  return std::string_view::npos;
}

// Whether the cut after Config::kTitleLimit falls inside a UTF-8 sequence.
bool cuts_a_character(std::string_view text) {
  constexpr std::size_t kLimit = Config::kTitleLimit;
  for (std::size_t k = kLimit - 3; k < kLimit; ++k) {
    if (utf8_length_at(text, k) > kLimit - k) {
      return true;
    }
  }
  return false;
}

bool looks_like_none(std::string_view text) {
  std::string_view bare = without_blanks(text);
  if (bare.size() != 4 || bare == kNone) {
    return false;
  }
  return std::equal(bare.begin(), bare.end(), "NONE", [](char a, char b) {
    return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
  });
}

struct Place {
  int value;
  int line;
};

void judge_title(FindingList& found, Place at, std::string_view text) {
  if (has_blanks_around(text)) {
    found.warn(at.value, at.line, "the title has spaces around it, which move it off the centre",
               "remove them");
  }
  if (text.size() > Config::kTitleLimit) {
    std::string_view dropped = text.substr(Config::kTitleLimit);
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
  std::size_t control = find_control(text);
  if (control != std::string_view::npos) {
    found.warn(at.value, at.line,
               "the title holds the control byte " + escaped_bytes(text.substr(control, 1)) +
                   " at column " + std::to_string(control + 1),
               "remove it");
  }
  for (std::size_t k = 0; k < text.size(); ++k) {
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

// Where a backslash separates no folders, a Windows path names one file. (A
// NUL byte in a path is no value's finding: no run opens such a path, so it
// is the error of the file that fails.)
void judge_path_bytes(FindingList& found, Place at, std::string_view path) {
  if (!backslash_separates_folders() && path.find('\\') != std::string_view::npos) {
    found.warn(at.value, at.line,
               "the path holds \"\\\", which this system takes as part of a file name, not "
               "as a separator of folders: a run would take " +
                   quoted_escaped(path) + " as the name of one file",
               "write the path with \"/\" between its folders", FindingKind::kPath);
  }
}

void judge_path(FindingList& found, Place at, std::string_view path) {
  if (looks_like_none(path)) {
    found.warn(at.value, at.line,
               quoted_escaped(path) + " is not NONE: a run takes it as the name of a file",
               "write NONE in upper case to switch it off");
  } else if (has_blanks_around(path)) {
    found.warn(at.value, at.line, spaces_around_path(path, kFileNamesKeepTrailingSpaces),
               "remove them");
  }
  judge_path_bytes(found, at, path);
}

void judge_text(FindingList& found, Place at, std::string_view text) {
  if (looks_like_none(text)) {
    found.warn(at.value, at.line,
               quoted_escaped(text) + " is not NONE: every bulletin shows it as a line of text",
               "write NONE in upper case to switch it off");
  }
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
  std::size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  std::size_t end = std::min(text.find_first_not_of("0123456789", digits), text.size());
  if (end == digits) {
    found.warn(at.value, at.line, quoted_escaped(as_read) + " is not a number, so a run reads 0",
               "write a number");
    return false;
  }
  if (has_blanks_around(as_read)) {
    found.warn(at.value, at.line, "the number has spaces around it", "remove them");
  }
  if (end < text.size()) {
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
  return true;
}

void judge_attribute(FindingList& found, Place at, std::int16_t attribute) {
  if (attribute != 0 && attribute != 1) {
    found.warn(at.value, at.line,
               "the attribute " + std::to_string(attribute) +
                   " is neither 0 (normal) nor 1 (bright); the RIP bulletin then takes the "
                   "colour values after it out of step",
               "write 0 or 1");
  }
}

void judge_code(FindingList& found, Place at, ValueKind kind, std::int16_t code) {
  bool foreground = kind == ValueKind::kForegroundCode;
  std::string wanted = foreground ? "30 to 37" : "40 to 47";
  std::string shown = std::to_string(code);
  if (static_cast<std::uint16_t>(code) > 0xFF) {
    found.warn(at.value, at.line,
               "the colour value " + shown +
                   " is over 255, more than the RIP bulletin's two hex digits hold",
               "use " + wanted + " here");
  } else if (foreground ? is_background_code(code) : is_foreground_code(code)) {
    int same_colour = foreground ? code - 10 : code + 10;
    found.warn(at.value, at.line,
               shown + " is a " + (foreground ? "background" : "foreground") + " code where a " +
                   (foreground ? "foreground" : "background") + " is expected",
               "use " + wanted + " here (" + std::to_string(same_colour) + " for the same colour)");
  } else if (!(foreground ? is_foreground_code(code) : is_background_code(code))) {
    found.warn(at.value, at.line, shown + " is no colour code", "use " + wanted + " here");
  }
}

void judge(FindingList& found, Place at, std::string_view as_read, std::int16_t stored) {
  const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(at.value)];
  if (position.text != nullptr) {
    judge_code_page(found, at.value, at.line, as_read, kind_name(position.kind));
    switch (position.kind) {
      case ValueKind::kTitle:
        return judge_title(found, at, as_read);
      case ValueKind::kPath:
        return judge_path(found, at, as_read);
      default:
        return judge_text(found, at, as_read);
    }
  }
  if (!judge_number(found, at, as_read, stored)) {
    return;
  }
  if (position.kind == ValueKind::kAttribute) {
    judge_attribute(found, at, stored);
  } else {
    judge_code(found, at, position.kind, stored);
  }
}

}  // namespace

void judge_value(FindingList& found, const ConfigFacts& facts, int value) {
  const ValueSource& source = facts.sources.values[static_cast<std::size_t>(value)];
  std::string_view as_read = source.as_read;
  if (value == 0 && facts.bytes.starts_with_byte_order_mark &&
      as_read.starts_with(kByteOrderMark)) {
    as_read.remove_prefix(kByteOrderMark.size());  // reported on its own
  }
  std::int16_t stored =
      value >= kFirstColourValue && value < kTopTextValue
          ? facts.loaded.config.colours.values[static_cast<std::size_t>(value - kFirstColourValue)]
          : 0;
  judge(found, Place{value, source.line}, as_read, stored);
}

void judge_value_text(FindingList& found, int value, int line, std::string_view text) {
  judge(found, Place{value, line}, text, parse_decimal_16(text));
}

}  // namespace quorveld
