// The findings of one value of the configuration, by its kind: a title, a
// path, a text, or a colour value.
#pragma once

#include <string_view>

#include "check/findings.h"
#include "check/path_mistakes.h"
#include "input/config.h"

namespace quorveld {

// Judges `text`, which line `line` of the file holds, as value `value`. With
// `config`, the configuration a run reads, where the text is the very value
// a run takes there, a finding can say what the bulletins make of it.
// `environment` tells what a path's "~" and variables stand for.
void judge_value(FindingList& found, int value, int line, std::string_view text,
                 const Config* config, const Environment& environment);

}  // namespace quorveld
