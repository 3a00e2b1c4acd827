// What the comments of a configuration written as the bundled example is
// say of each colour value: "; Attribute of the box" stands before the
// attribute of the box. Where colour values were moved with their comments,
// every value still fits its kind, but the comments tell which place each
// is meant for.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "check/line_looks.h"
#include "check/moved_lines.h"

namespace quorveld {

// The colour value that the last of `comments` (each line followed by "\n")
// names, in the words of the bundled example's comments; nothing where it
// names none or more than one.
std::optional<int> colour_value_named(std::string_view comments);

// Where the comments name the place of every colour value, each once, and a
// block of a few of them, moved with their comments, stands where its
// comments say it does not belong, that block (or the two blocks swapped);
// nothing where moving it would change no value.
std::optional<MovedBlock> moved_by_comments(const std::vector<AlignedLine>& lines);

// Where the comments of every colour value but a block of a few name each
// its place once that block is gone, and those of the block name none (a
// pair put in for something the bulletins do not have), that block: its
// first value line and how many it holds.
struct UnnamedBlock {
  int first = 0;
  int count = 0;
};
std::optional<UnnamedBlock> lines_named_nowhere(const std::vector<AlignedLine>& lines);

}  // namespace quorveld
