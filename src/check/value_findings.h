// The findings of one value of the configuration, by its kind: a title, a
// path, a text, or a colour value.
#pragma once

#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

void judge_value(FindingList& found, const ConfigFacts& facts, int value);

}  // namespace quorveld
