// The codes in a title or a text that the bulletins show or send as they
// stand: terminal commands, written as bytes or spelt out, and other board
// programs' codes.
#pragma once

#include <cstddef>
#include <string_view>

#include "check/findings.h"

namespace quorveld {

inline constexpr char kEscape = '\x1B';

// The length of the terminal command that starts with the ESC at `at`: a
// control sequence (ESC, "[", parameters, then a final byte from "@" to
// "~"), or ESC and the byte after it.
std::size_t command_length(std::string_view text, std::size_t at);

// The codes of other board programs in title or text `value`: "|12" (pipe
// codes), "@X1F" (PCBoard's colours) and "@PAUSE@", which these bulletins
// show as they stand.
void judge_other_boards_codes(FindingList& found, int value, int line, std::string_view text);

// Terminal commands written as an editor shows them, "^[[1;31m" with "^["
// for the escape byte, or as a shell or a manual writes them, "\e[1;31m",
// "ESC[1;31m": the bulletins show the characters.
void judge_written_commands(FindingList& found, int value, int line, std::string_view text);

// Terminal commands in a title: every bulletin sends them as they stand,
// and the centring counts them as characters that show; where there are
// none, those written out (judge_written_commands).
void judge_terminal_commands(FindingList& found, int value, int line, std::string_view text);

}  // namespace quorveld
