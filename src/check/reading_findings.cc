#include "check/reading_findings.h"

#include <array>
#include <vector>

#include "base/code_page_437.h"
#include "check/words.h"
#include "system/console_text.h"

namespace quorveld {
namespace {

// The characters of the bytes 0x80 to 0xFF in code page 1252 (0 where it
// has none).
constexpr std::array<char32_t, 128> kCodePage1252UpperHalf = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x0000, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

constexpr char32_t code_page_1252(unsigned char byte) {
  return byte < 0x80 ? byte : kCodePage1252UpperHalf[byte - 0x80];
}

// A letter of a Latin alphabet beyond ASCII: what a sysop's title holds.
// Greek letters count as symbols here: code page 437 has them for
// mathematics.
bool is_latin_letter(char32_t c) {
  return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

bool is_ascii_letter(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// A byte that code page 437 shows as a symbol and code page 1252 reads as
// a letter.
bool reads_as_a_1252_letter(unsigned char byte) {
  return byte >= 0x80 && !is_latin_letter(code_page_437(byte)) &&
         is_latin_letter(code_page_1252(byte));
}

// Whether such a byte stands in a word with ASCII letters, as an accented
// letter does; a frame of box characters stands apart from the words.
bool stands_in_a_word(std::string_view text, std::size_t at) {
  auto in_word = [](unsigned char byte) {
    return is_ascii_letter(byte) || reads_as_a_1252_letter(byte);
  };
  std::size_t first = at;
  while (first > 0 && in_word(static_cast<unsigned char>(text[first - 1]))) {
    --first;
  }
  for (std::size_t k = first; k < text.size() && in_word(static_cast<unsigned char>(text[k]));
       ++k) {
    if (is_ascii_letter(static_cast<unsigned char>(text[k]))) {
      return true;
    }
  }
  return false;
}

bool holds_utf8(std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (utf8_length_at(text, k) > 0) {
      return true;
    }
  }
  return false;
}

// A byte that only code page 437 reads as a letter: the text is in 437.
bool holds_a_437_letter(std::string_view text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && is_latin_letter(code_page_437(byte)) &&
        !is_latin_letter(code_page_1252(byte))) {
      return true;
    }
  }
  return false;
}

// The quotes, dashes and signs a Windows editor puts in as one types (code
// page 1252's), and what plain ASCII writes for them. Code page 437 reads
// these bytes as letters (an o or a u with an accent, an ae) or other
// signs, so only where they stand tells them apart: quotes paired around
// words, an apostrophe between lower-case letters, a dash between blanks or
// digits, a copyright sign apart from letters, a pound sign by a price.
enum class Punctuation {
  kNone,
  kDoubleQuote,
  kSingleQuote,
  kDash,
  kSpace,
  kCopyright,
  kRegistered,
  kTrademark,
  kPound,
  kEuro,
  kBullet,
  kEllipsis,
};

// What plain ASCII writes for each, in the order of Punctuation.
constexpr std::string_view kInAscii[] = {
    "",
    "\" for the double quotes",
    "' for the single quotes",
    "- for the dashes",
    "a space for the no-break spaces",
    "(c) for the copyright sign",
    "(R) for the registered sign",
    "(TM) for the trade mark sign",
    "GBP for the pound sign",
    "EUR for the euro sign",
    "* for the bullets",
    "... for the ellipsis",
};

Punctuation punctuation_at(std::string_view text, std::size_t at) {
  auto byte = [&text](std::size_t k) {
    return k < text.size() ? static_cast<unsigned char>(text[k]) : 0;
  };
  auto blank_or_edge = [&](std::size_t k, bool before) {
    return (before && k == 0) || (!before && k + 1 >= text.size()) ||
           is_blank(static_cast<char>(byte(before ? k - 1 : k + 1)));
  };
  auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
  auto lower = [](unsigned char c) { return c >= 'a' && c <= 'z'; };
  // An opening quote at a word's start, closed by its pair at a word's end
  // further on.
  auto paired = [&](unsigned char close) {
    if (!blank_or_edge(at, true) || blank_or_edge(at, false)) {
      return false;
    }
    for (std::size_t k = at + 2; k < text.size(); ++k) {
      if (byte(k) == close && !is_blank(static_cast<char>(byte(k - 1)))) {
        return true;
      }
    }
    return false;
  };
  auto closes = [&](unsigned char open) {
    for (std::size_t k = 0; k + 1 < at; ++k) {
      if (byte(k) == open && punctuation_at(text, k) != Punctuation::kNone) {
        return true;
      }
    }
    return false;
  };
  switch (byte(at)) {
    case 0x93:  // a left double quote, and 0x94 its right one
    case 0x84:  // a low double quote, as German opens a quote
      return paired(0x94) || paired(0x93) ? Punctuation::kDoubleQuote : Punctuation::kNone;
    case 0x94:
      return closes(0x93) || closes(0x84) ? Punctuation::kDoubleQuote : Punctuation::kNone;
    case 0x91:
      return paired(0x92) ? Punctuation::kSingleQuote : Punctuation::kNone;
    case 0x92:
      return (at > 0 && is_ascii_letter(byte(at - 1)) && lower(byte(at + 1))) || closes(0x91)
                 ? Punctuation::kSingleQuote
                 : Punctuation::kNone;
    case 0x96:  // an en dash and an em dash
    case 0x97:
      return (blank_or_edge(at, true) && blank_or_edge(at, false)) ||
                     (at > 0 && digit(byte(at - 1)) && digit(byte(at + 1)))
                 ? Punctuation::kDash
                 : Punctuation::kNone;
    case 0xA9:  // the copyright and registered signs, apart from letters
    case 0xAE: {
      bool apart = !is_ascii_letter(at > 0 ? byte(at - 1) : ' ') ||
                   !is_ascii_letter(at + 1 < text.size() ? byte(at + 1) : ' ');
      return !apart             ? Punctuation::kNone
             : byte(at) == 0xA9 ? Punctuation::kCopyright
                                : Punctuation::kRegistered;
    }
    case 0x99:  // the trade mark sign, after a word
      return at > 0 && is_ascii_letter(byte(at - 1)) && !is_ascii_letter(byte(at + 1))
                 ? Punctuation::kTrademark
                 : Punctuation::kNone;
    case 0xA3:  // the pound and euro signs, beside a price
    case 0x80:
      return (at > 0 && digit(byte(at - 1))) || digit(byte(at + 1))
                 ? (byte(at) == 0xA3 ? Punctuation::kPound : Punctuation::kEuro)
                 : Punctuation::kNone;
    case 0x85:  // an ellipsis after a word, before a blank or the end
      return at > 0 && (is_ascii_letter(byte(at - 1)) || byte(at - 1) == '.') &&
                     (blank_or_edge(at, false) || byte(at + 1) == '"' || byte(at + 1) == ')')
                 ? Punctuation::kEllipsis
                 : Punctuation::kNone;
    case 0x95:  // a bullet between blanks
      return blank_or_edge(at, true) && blank_or_edge(at, false) ? Punctuation::kBullet
                                                                 : Punctuation::kNone;
    case 0xA0: {  // a no-break space, as a web page copied gives it
      auto letter = [](unsigned char c) { return is_ascii_letter(c); };
      unsigned char before = at > 0 ? byte(at - 1) : ' ';
      unsigned char after = at + 1 < text.size() ? byte(at + 1) : ' ';
      bool ascii = before < 0x80 && after < 0x80;
      bool between_words = before >= 'a' && before <= 'z' && after >= 'A' && after <= 'Z';
      return ascii && (between_words || (!letter(before) && !letter(after))) ? Punctuation::kSpace
                                                                             : Punctuation::kNone;
    }
    default:
      return Punctuation::kNone;
  }
}

// How to write in ASCII the punctuation of code page 1252 that `text`
// holds: "\" for the double quotes and - for the dashes"; empty for none.
std::string punctuation_in_ascii(std::string_view text) {
  std::vector<bool> seen(std::size(kInAscii), false);
  for (std::size_t at = 0; at < text.size(); ++at) {
    seen[static_cast<std::size_t>(punctuation_at(text, at))] = true;
  }
  std::vector<std::string> parts;
  for (std::size_t kind = 1; kind < seen.size(); ++kind) {
    if (seen[kind]) {
      parts.push_back(std::string(kInAscii[kind]));
    }
  }
  return parts.empty() ? "" : joined(parts);
}

std::string reading(std::string_view text, char32_t (*code_page)(unsigned char)) {
  std::u32string characters;
  for (char c : text) {
    char32_t read = code_page(static_cast<unsigned char>(c));
    characters.push_back(read < 0x20 || read == 0x7F || read == 0 ? U'?' : read);
  }
  return console_text(characters);
}

}  // namespace

std::size_t utf8_length_at(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  std::size_t length = byte(0) >= 0xC2 && byte(0) <= 0xDF   ? 2
                       : byte(0) >= 0xE0 && byte(0) <= 0xEF ? 3
                       : byte(0) >= 0xF0 && byte(0) <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || at + length > text.size()) {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) {
      return 0;
    }
  }
  return length;
}

void judge_code_page(FindingList& found, int value, int line, std::string_view text,
                     std::string_view what) {
  if (holds_utf8(text)) {
    return;
  }
  std::string punctuation = punctuation_in_ascii(text);
  bool letters = false;
  for (std::size_t at = 0; at < text.size() && !holds_a_437_letter(text); ++at) {
    letters = letters || (reads_as_a_1252_letter(static_cast<unsigned char>(text[at])) &&
                          stands_in_a_word(text, at));
  }
  if (!letters && punctuation.empty()) {
    return;
  }
  found.warn(value, line,
             "the " + std::string(what) + " " + quoted_escaped(text) + " reads \"" +
                 reading(text, code_page_437) +
                 "\" in code page 437, as the bulletins and DOS read it, but \"" +
                 reading(text, code_page_1252) +
                 "\" in code page 1252, in which Windows editors such as Notepad save",
             letters ? "save the configuration in the OEM code page (437), or use plain ASCII"
                     : "write plain ASCII in their place: " + punctuation);
}

std::string spaces_around_path(std::string_view path, bool names_keep_trailing_spaces) {
  std::string blanks = blanks_around(path);
  if (blanks.empty()) {
    return "";
  }
  BlankEnds ends = blank_ends(path);
  // Windows drops spaces at the end of a name, but a tab is no character of
  // any Windows name.
  bool dropped = !names_keep_trailing_spaces && !ends.after.empty() &&
                 ends.after.find('\t') == std::string_view::npos;
  if (!dropped) {
    return "the path has " + blanks + ", which " + (one_tab_around(path) ? "is" : "are") +
           " part of the name";
  }
  return ends.before.empty()
             ? "the path has " + blanks + ", which Windows drops from the name"
             : "the path has " + blanks +
                   ": those before it are part of the name, and Windows drops those after it";
}

}  // namespace quorveld
