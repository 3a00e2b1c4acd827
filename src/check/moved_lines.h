// A block of value lines moved away from its place, as a sysop moves the
// two text lines above the colours: every value then fits its place once the
// block stands where it belongs. The alignment (alignment.h) takes it where
// it explains the file better than the mistakes it searches for.
#pragma once

#include <optional>
#include <vector>

#include "check/line_looks.h"

namespace quorveld {

struct MovedBlock {
  int first = 0;   // the first value line of the block
  int count = 0;   // how many value lines it holds
  int before = 0;  // the value line it belongs just before (the count of lines for the end)
  // Whether it trades places with the block of as many lines from `before`
  // on instead, as two blocks swapped do.
  bool swapped = false;
};

// Where every value line but a block of a few fits its place, and all of
// them fit once the block stands elsewhere, that block, the smallest one
// (moving two lines past many is moving many past two); nothing otherwise.
std::optional<MovedBlock> moved_block(const std::vector<AlignedLine>& lines);

// The value line each place takes once the block stands where it belongs
// (or the two blocks are swapped back).
std::vector<int> lines_in_their_places(const MovedBlock& block, int count);

}  // namespace quorveld
