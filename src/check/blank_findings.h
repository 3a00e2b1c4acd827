// Blanks at the same end of many value lines, which an editor shows as
// little or nothing: a tab after each, or an indent before each. Each is one
// finding for the file, which takes over the findings the blanks cause, and
// the values are judged without them.
#pragma once

#include <vector>

#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

struct BlankEdges {
  // The values that end with a tab, where as many do as make a habit of it.
  std::vector<int> tabs_after;
  // The values that start with a space or a tab, likewise.
  std::vector<int> blanks_before;
};

BlankEdges blank_edges(const ConfigFacts& facts);

void judge_blank_edges(FindingList& found, const CheckFacts& facts, const BlankEdges& edges);

}  // namespace quorveld
