// One finding for each mistake the alignment undid: a value line missing or
// too many, two lines swapped, a block of lines written twice, colour pairs
// written code first. Each is a cause, which the values it shifted are left
// to.
#pragma once

#include <vector>

#include "check/alignment.h"
#include "check/cause_findings.h"
#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

// Returns the lines whose values the findings tell of whole, which are not
// judged one by one.
std::vector<int> explain_values(FindingList& found, const ConfigFacts& facts,
                                const Alignment& alignment, const std::vector<AlignedLine>& lines,
                                std::vector<Cause>& causes);

}  // namespace quorveld
