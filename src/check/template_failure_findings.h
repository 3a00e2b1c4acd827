// What keeps a run from filling its bulletins from the sysop's templates, as
// the run fails on it: a template that cannot be read, an extra bulletin
// without one, and an extra bulletin that would not open.
#pragma once

#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

void judge_template_failures(FindingList& found, const CheckFacts& facts);

}  // namespace quorveld
