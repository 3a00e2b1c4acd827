// How a value's bytes are read beyond the configuration's own rules: as the
// characters of a code page, where a file saved by a Windows editor reads
// otherwise than the bulletins show it, and as a file name, where each
// system takes the spaces at its ends its own way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "check/findings.h"

namespace quorveld {

// The length of the UTF-8 sequence of two to four bytes that starts at `at`,
// or 0. Code-page-437 text rarely holds such a sequence by chance.
std::size_t utf8_length_at(std::string_view text, std::size_t at);

// Warns when `text` (what names the kind of value: "title", "path", "text")
// has bytes that read as symbols in code page 437, which the bulletins and
// the file names use, where code page 1252, in which Windows editors save,
// reads letters next to the text's own: "CafΘ" for "Café". Text that is
// UTF-8 is left to the UTF-8 finding.
void judge_code_page(FindingList& found, int value, int line, std::string_view text,
                     std::string_view what);

// What the spaces before or after a path mean for the file it names, or ""
// when it has none. A system whose names keep trailing spaces makes them
// part of the name; Windows drops them.
std::string spaces_around_path(std::string_view path, bool names_keep_trailing_spaces);

}  // namespace quorveld
