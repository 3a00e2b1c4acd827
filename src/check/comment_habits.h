// The habits of writing comments that a file shows in many lines and that
// make a run take them as values: comments started as other files start
// them, broken off by an editor that wraps lines, quoted from a mail,
// indented. Each is one finding for the file, and nothing about the values,
// which they shift.
#pragma once

#include <vector>

#include "check/cause_findings.h"
#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

// Long comments broken off onto lines of their own without ";", as an
// editor that wraps long lines leaves them (nano), as many as make a habit
// of it: one finding, and nothing about the values, which they shift.
// Returns whether the file is written so.
bool judge_broken_comments(FindingList& found, const ConfigFacts& facts,
                           std::vector<Cause>& causes);

// Lines quoted as a mail program quotes them, "> " before each, as a block
// copied from a mail has them, as many as make a habit of it: one finding,
// and nothing about the values, which they shift. Returns whether the file
// is written so.
bool judge_quoted_lines(FindingList& found, const ConfigFacts& facts, std::vector<Cause>& causes);

// Comments written as other files write them ("#", "//", "::", "REM"), as
// many as make a habit of it: one finding, and nothing about the values,
// which they shift. Returns whether the file is written so.
bool judge_other_comments(FindingList& found, const ConfigFacts& facts, std::vector<Cause>& causes);

// Comments with blanks before their ";", as a copy from a manual's page
// indents every line, as many as make a habit of it. Returns whether the file
// is written so.
bool judge_indented_comments(FindingList& found, const ConfigFacts& facts,
                             std::vector<Cause>& causes);

}  // namespace quorveld
