// The findings about the configuration file as a whole: how it was saved, a
// Ctrl-Z in it, its long lines, and where it ends too early or runs on.
#pragma once

#include <string>
#include <vector>

#include "check/alignment.h"
#include "check/cause_findings.h"
#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

// `alignment` tells whether a value line missing or too many explains a
// short or long file.
void judge_file(FindingList& found, const CheckFacts& check, const std::vector<AlignedLine>& lines,
                const Alignment& alignment, std::vector<Cause>& causes);

// A habit of many lines, from line `first` to line `last`: one finding for
// the file, a cause, whose consequence says from where the values are off,
// unless `consequence` says more.
void add_habit(FindingList& found, std::vector<Cause>& causes, FindingKind kind, int first,
               int last, std::string problem, std::string fix, std::string consequence = "");

// The wrong ways of saving the file: one finding, and nothing about the
// values, which a run reads as nothing like what was meant. Returns whether
// the file was saved so.
bool judge_encoding(FindingList& found, const ConfigFacts& facts, std::vector<Cause>& causes);

// Colour pairs written on one line each, "0,44", as many as make a habit of
// it: one finding, and nothing about the values, none of which a run reads
// as meant from there on. Returns whether the file is written so.
bool judge_pairs_on_lines(FindingList& found, const ConfigFacts& facts, std::vector<Cause>& causes);

// Many values written side by side on a line, as other programs' files
// list them: one finding, and nothing about the values, none of which a run
// reads as meant from there on. Returns whether the file is written so.
bool judge_values_side_by_side(FindingList& found, const ConfigFacts& facts,
                               std::vector<Cause>& causes);

// Empty lines between many values, as one leaves them to space a file out:
// one finding, and nothing about the values, which they shift from the first
// on. Returns whether the file is written so.
bool judge_empty_lines(FindingList& found, const ConfigFacts& facts, std::vector<Cause>& causes);

}  // namespace quorveld
