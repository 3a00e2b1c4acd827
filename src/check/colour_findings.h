// The findings of a colour value: how the number is written, and what the
// attribute or code it gives does to the bulletins.
#pragma once

#include <string_view>
#include <vector>

#include "check/facts.h"
#include "check/findings.h"
#include "input/config.h"

namespace quorveld {

// Judges `text`, which line `line` holds, as colour value `value`; with
// `config`, the configuration a run reads, where the text is the very value
// a run takes there.
void judge_colour_value(FindingList& found, int value, int line, std::string_view text,
                        const Config* config);

}  // namespace quorveld
