// The findings that explain others: a value line missing or too many, a line
// read in pieces, a file saved the wrong way. Each shifts or spoils the values after it; the
// findings those values would give are dropped, and the cause says in one line what follows from
// it, an error when a run would fail because of it.
#pragma once

#include <cstddef>
#include <vector>

#include "check/alignment.h"
#include "check/blank_findings.h"
#include "check/facts.h"
#include "check/findings.h"
#include "check/path_mistakes.h"

namespace quorveld {

// A cause found first: the values from `position` on, up to the next
// cause, are its to explain.
struct Cause {
  std::size_t finding;  // its index in the list
  int position;
};

// The value lines as the alignment takes them, the pieces other findings
// account for marked. Where one finding names the blanks at one end of many
// lines (`edges`), each line is taken without them.
std::vector<AlignedLine> aligned_lines(const ConfigFacts& facts, const BlankEdges& edges);

// Judges every value a run reads in its place; a line that the explanation
// means for another place is judged for that place.
// `environment` tells what a path's "~" and variables stand for. The lines
// `told` are left to the cause that tells of them.
void judge_values(FindingList& found, const ConfigFacts& facts, const Alignment& alignment,
                  const std::vector<AlignedLine>& lines, const Environment& environment,
                  const std::vector<int>& told);

// Drops the findings that the causes explain, hands each error to the cause
// of its value, and writes each cause's consequence. Without an alignment
// (a file saved the wrong way) every finding but the causes is dropped.
void settle_causes(FindingList& found, const ConfigFacts& facts, const Alignment* alignment,
                   std::vector<Cause> causes);

}  // namespace quorveld
