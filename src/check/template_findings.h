// What the check finds in the sysop's templates, and how its report lists
// each template's codes. A template that a run cannot read is an error, as
// the run fails on it; what a run fills otherwise than was likely meant (a
// near miss of a code, a number wider than its code, a template that is not
// code page 437 or names no code at all) is a warning, with the line and
// column in the template where it stands.
#pragma once

#include <string>
#include <vector>

#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

// The findings of every template `facts` names, and of the extra bulletins
// they fill: an error for a template a run cannot read, for an extra
// bulletin without a template and for one a run could not write; warnings
// for what a template holds, for a template that fills nothing, and for
// pairs after the one of NONE and NONE, which a run never reads.
void judge_templates(FindingList& found, const CheckFacts& facts);

// The report's lines under its heading of templates: each template the
// configuration names, with what it fills, its size and its codes, each
// code with its line and column in the template, its name and its width
// ("line 3, column 12: INBOUND, 8 columns, right-justified"); none where
// it names no template.
std::vector<std::string> template_lines(const CheckFacts& facts);

}  // namespace quorveld
