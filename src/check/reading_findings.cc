#include "check/reading_findings.h"

#include <array>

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
  if (holds_utf8(text) || holds_a_437_letter(text)) {
    return;
  }
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (reads_as_a_1252_letter(static_cast<unsigned char>(text[at])) &&
        stands_in_a_word(text, at)) {
      found.warn(value, line,
                 "the " + std::string(what) + " " + quoted_escaped(text) + " reads \"" +
                     reading(text, code_page_437) +
                     "\" in code page 437, as the bulletins and DOS read it, but \"" +
                     reading(text, code_page_1252) +
                     "\" in code page 1252, in which Windows editors such as Notepad save",
                 "save the configuration in the OEM code page (437), or use plain ASCII");
      return;
    }
  }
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
