// How a bulletin's file is named, which a run takes as it stands: in other
// letters' case than the file there, with another bulletin's ending or a
// log's, with no ending or no name, with a blank that no DOS name holds.
#pragma once

#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

void judge_bulletin_names(FindingList& found, const CheckFacts& facts);

}  // namespace quorveld
