/*
 * Finds codes that a title or text holds but that the bulletins do not act on as the sysop may
 * expect. Each judge walks the text once, collects every code it recognises and then adds at most
 * one warning that names them all, worded for one or for several. judge_terminal_commands looks
 * for real escape bytes and hands over to judge_written_commands only when it finds none.
 * command_length measures a command for both of them, and the walks rely on its result being at
 * least 1 to move on.
 */
#include "check/text_codes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "check/words.h"
#include "input/config_positions.h"

namespace quorveld {
namespace {

// The fix of what a title holds to colour itself: remove it (`one`) or
// them, since the title's own colour pair colours it.
std::string remove_from_title(int value, bool one) {
  // A colour pair n takes the values numbered from 2n and 2n + 1, so the fix can name both places
  // where the title's colours are set.
  int pair = value == kTitle1Value ? kTitle1Text : kTitle2Text;
  return std::string(one ? "remove it" : "remove them") + " (values " +
         std::to_string(colour_value_number(2 * pair)) + " and " +
         std::to_string(colour_value_number(2 * pair + 1)) + " give " +
         std::string(kConfigPositions[static_cast<std::size_t>(value)].meaning) + " its colours)";
}

}  // namespace

std::size_t command_length(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  if (end < text.size() && text[end] == '[') {
    ++end;
    while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x3F) {
      ++end;
    }
    // The final byte is counted only if it is a valid one: ESC[1;31m gives 7, while a sequence cut
    // short ends before the first byte that does not fit. That byte is then read as ordinary text.
    return (end < text.size() && text[end] >= 0x40 && text[end] <= 0x7E ? end + 1 : end) - at;
  }
  // An ESC as the last byte has nothing after it, so the length is held to 1 and does not run past
  // the end.
  return std::min(text.size(), end + 1) - at;
}

void judge_other_boards_codes(FindingList& found, int value, int line, std::string_view text) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto hex = [&digit](char c) {
    return digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  };
  std::vector<std::string> codes;
  bool actions = false;  // codes for what a board does, not colours
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string_view rest = text.substr(at);
    std::size_t length = rest.size() >= 3 && rest[0] == '|' && digit(rest[1]) && digit(rest[2]) ? 3
                         : rest.size() >= 4 && (rest.starts_with("@X") || rest.starts_with("@x")) &&
                                 hex(rest[2]) && hex(rest[3])
                             ? 4
                             : 0;
    // "@PAUSE@", "@CLS@": other boards' codes for what they do at that point.
    std::size_t close = rest.size() > 3 && rest[0] == '@' ? rest.find('@', 1) : 0;
    // Needs 2 to 12 capitals between the signs: in "@PAUSE@" the second sign is at 6, so the
    // length is 7. The colour codes are tried first, and the test for npos must come before the
    // iterator arithmetic that uses `close`.
    if (length == 0 && close != std::string_view::npos && close >= 3 && close <= 13 &&
        std::all_of(rest.begin() + 1, rest.begin() + static_cast<std::ptrdiff_t>(close),
                    [](char c) { return c >= 'A' && c <= 'Z'; })) {
      length = close + 1;
      actions = true;
    }
    if (length > 0) {
      codes.push_back(quoted_escaped(rest.substr(0, length)));
      at += length - 1;
    }
  }
  if (codes.empty()) {
    return;
  }
  bool one = codes.size() == 1;
  bool title = kConfigPositions[static_cast<std::size_t>(value)].kind == ValueKind::kTitle;
  std::size_t code_bytes = 0;
  for (const std::string& code : codes) {
    code_bytes += code.size() - 2;  // without its quotes
  }
  // With the text "|12|08" both sides are 6, so nothing would be left once the codes are gone, and
  // the fix is NONE instead of removing them.
  bool only_codes = without_blanks(text).size() == code_bytes;
  found.warn(value, line,
             std::string(title ? "the title" : "the text") + " holds " + joined(codes) + ", " +
                 (one ? "a " : "") + (actions ? "code" : "colour code") + (one ? "" : "s") +
                 " of other board programs, which the bulletins show as " +
                 (one ? "it stands" : "they stand"),
             title        ? remove_from_title(value, one)
             : only_codes ? "write NONE in place of the line: the bulletins have no such codes"
                          : std::string(one ? "remove it" : "remove them"));
}

void judge_written_commands(FindingList& found, int value, int line, std::string_view text) {
  constexpr std::string_view kSpellings[] = {"^[",    "\\e",   "\\E",     "\\033",
                                             "\\x1b", "\\x1B", "\\u001b", "\\u001B",
                                             "<ESC>", "ESC",   "Esc",     "<esc>"};
  std::vector<std::string> commands;
  std::string_view spelling;
  for (std::size_t k = 0; k < text.size(); ++k) {
    for (std::string_view escape : kSpellings) {
      std::string_view rest = text.substr(k);
      // A caret stands for the escape byte before "[" alone; a shell's
      // escape is one before any command.
      if (rest.starts_with(escape) &&
          (escape == "^[" || rest.substr(escape.size()).starts_with('['))) {
        // The last character of the spelling stands in for the ESC when measuring. In "^[[1;31m"
        // measuring starts at index 1 and gives 7; the caret before it makes 8.
        std::size_t length = escape.size() - 1 + command_length(text, k + escape.size() - 1);
        commands.push_back(quoted_escaped(text.substr(k, length)));
        // Keeps the first spelling found; the warning describes all the commands by that one.
        spelling = spelling.empty() ? escape : spelling;
        k += length - 1;
        break;
      }
    }
  }
  if (commands.empty()) {
    return;
  }
  bool one = commands.size() == 1;
  bool title = kConfigPositions[static_cast<std::size_t>(value)].kind == ValueKind::kTitle;
  found.warn(value, line,
             std::string(title ? "the title" : "the text") + " holds " + joined(commands) + ", " +
                 (one ? "a terminal command" : "terminal commands") + " written as " +
                 (spelling == "^["             ? "an editor shows"
                  : spelling.starts_with('\\') ? "a shell writes"
                                               : "a manual writes") +
                 " them, with " + quoted_escaped(spelling) +
                 " for the escape byte: the bulletins show the characters",
             title ? remove_from_title(value, one)
                   : std::string(one ? "remove it" : "remove them") +
                         ": the bulletins send a terminal command only where the text holds the "
                         "escape byte itself");
}

void judge_terminal_commands(FindingList& found, int value, int line, std::string_view text) {
  std::vector<std::string> commands;
  std::size_t bytes = 0;
  for (std::size_t at = text.find(kEscape); at < text.size(); at = text.find(kEscape, at)) {
    std::size_t length = command_length(text, at);
    commands.push_back(quoted_escaped(text.substr(at, length)) + " at column " +
                       std::to_string(at + 1));
    // Adds up what the centring counts though it does not show: a title with one ESC[1;31m has 7
    // such bytes, so the warning says that the edge moves 7 columns to the left.
    bytes += length;
    at += length;
  }
  if (commands.empty()) {
    judge_written_commands(found, value, line, text);
    return;
  }
  bool one = commands.size() == 1;
  std::string columns = std::to_string(bytes) + (bytes == 1 ? " column" : " columns");
  found.warn(value, line,
             "the title holds " +
                 (one ? std::string("the terminal command ")
                      : std::to_string(commands.size()) + " terminal commands, ") +
                 joined(commands) + ", which every bulletin sends to callers as " +
                 (one ? "it stands" : "they stand") + ": the centring counts " +
                 (one ? "its " : "their ") + std::to_string(bytes) +
                 " characters, which show none, so the box's right edge on that row moves " +
                 columns + " to the left",
             remove_from_title(value, one));
}

}  // namespace quorveld
