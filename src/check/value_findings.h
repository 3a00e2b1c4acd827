// The findings of one value of the configuration, by its kind: a title, a
// path, a text, or a colour value.
#pragma once

#include "check/facts.h"
#include "check/findings.h"

#include <string_view>

namespace quorveld {

// The value as a run reads it.
void judge_value(FindingList& found, const ConfigFacts& facts, int value);

// A line that the best explanation of the file means for `value`, though a
// run reads it in another place.
void judge_value_text(FindingList& found, int value, int line, std::string_view text);

}  // namespace quorveld
