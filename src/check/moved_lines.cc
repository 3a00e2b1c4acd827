#include "check/moved_lines.h"

#include <algorithm>

#include "input/config_positions.h"

namespace quorveld {
namespace {

// The largest block looked for: a few lines moved with their comments.
constexpr int kLargestBlock = 8;
// Fewer values out of place than this are single mistakes, not a move.
constexpr int kFewestOutOfPlace = 3;

}  // namespace

std::vector<int> lines_in_their_places(const MovedBlock& block, int count) {
  std::vector<int> order;
  if (block.swapped) {
    for (int line = 0; line < count; ++line) {
      int offset = block.before - block.first;
      bool in_first = line >= block.first && line < block.first + block.count;
      bool in_second = line >= block.before && line < block.before + block.count;
      order.push_back(in_first ? line + offset : in_second ? line - offset : line);
    }
    return order;
  }
  for (int line = 0; line <= count; ++line) {
    if (line == block.before) {
      for (int k = 0; k < block.count; ++k) {
        order.push_back(block.first + k);
      }
    }
    if (line < count && (line < block.first || line >= block.first + block.count)) {
      order.push_back(line);
    }
  }
  return order;
}

std::optional<MovedBlock> moved_block(const std::vector<AlignedLine>& lines) {
  const int count = static_cast<int>(lines.size());
  if (count != kRequiredValueCount ||
      std::ranges::any_of(lines, [](const AlignedLine& line) { return line.accounted_for; })) {
    return std::nullopt;
  }
  // Whether each line fits each place.
  std::vector<std::vector<bool>> fit(static_cast<std::size_t>(count));
  int out_of_place = 0;
  for (int line = 0; line < count; ++line) {
    for (int place = 0; place < count; ++place) {
      fit[static_cast<std::size_t>(line)].push_back(
          fits(kConfigPositions[static_cast<std::size_t>(place)].kind,
               lines[static_cast<std::size_t>(line)].text));
    }
    out_of_place += fit[static_cast<std::size_t>(line)][static_cast<std::size_t>(line)] ? 0 : 1;
  }
  if (out_of_place < kFewestOutOfPlace) {
    return std::nullopt;
  }
  // A single line moved is a line missing and one too many, which the
  // alignment tells apart from a line of another kind put in, unless the line
  // is a number, whose kinds tell places apart: only a colour value is taken
  // as moved alone.
  for (int size = 1; size <= kLargestBlock; ++size) {
    for (int first = 0; first + size <= count; ++first) {
      std::string_view text = lines[static_cast<std::size_t>(first)].text;
      if (size == 1 &&
          (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)) {
        continue;
      }
      for (int before = 0; before <= count; ++before) {
        if (before >= first && before <= first + size) {
          continue;
        }
        MovedBlock block{first, size, before};
        std::vector<int> order = lines_in_their_places(block, count);
        bool all = true;
        for (int place = 0; place < count && all; ++place) {
          all = fit[static_cast<std::size_t>(order[static_cast<std::size_t>(place)])]
                   [static_cast<std::size_t>(place)];
        }
        if (all) {
          return block;
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace quorveld
