// The findings of a value of one kind written in the place of another: a
// file's name where a title or a text belongs, a comment's words where any
// value does.
#pragma once

#include <string_view>

#include "check/facts.h"
#include "check/findings.h"
#include "input/config.h"

namespace quorveld {

// Judges the title or text `text` on line `line`, value `value`, for a file's
// name written in its place (the log's path pasted over a title). With
// `config`, a path of the configuration it repeats is named.
void judge_file_name_in_words(FindingList& found, int value, int line, std::string_view text,
                              const Config* config);

// Judges value line `text`, on line `line`, as value `value`, for the words
// of a comment of the file copied into it in place of the value ("Title
// line 2 of the bulletin", "Path of the Alexi/Mail log to read"). Returns
// whether it is such a copy, which has no other findings.
bool judge_comment_as_value(FindingList& found, const ConfigFacts& facts, int value, int line,
                            std::string_view text);

}  // namespace quorveld
