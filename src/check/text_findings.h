// The findings of a title or a text: what the bulletins show of it that was
// probably not meant.
#pragma once

#include <string_view>

#include "check/findings.h"
#include "input/config.h"

namespace quorveld {

// Judges title `text`, on line `line`, as value `value`.
void judge_title(FindingList& found, int value, int line, std::string_view text);

// Judges the top or bottom text `text`. With `config`, the configuration a
// run reads, a finding can say what the RIP bulletin makes of it.
void judge_text(FindingList& found, int value, int line, std::string_view text,
                const Config* config);

}  // namespace quorveld
