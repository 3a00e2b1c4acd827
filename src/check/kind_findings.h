// The findings of a value of one kind written in the place of another: a
// file's name where a title or a text belongs.
#pragma once

#include <string_view>

#include "check/findings.h"
#include "input/config.h"

namespace quorveld {

// Judges the title or text `text` on line `line`, value `value`, for a file's
// name written in its place (the log's path pasted over a title). With
// `config`, a path of the configuration it repeats is named.
void judge_file_name_in_words(FindingList& found, int value, int line, std::string_view text,
                              const Config* config);

}  // namespace quorveld
