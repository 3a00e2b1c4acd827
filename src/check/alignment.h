// The explanation of a configuration file that makes the most value lines fit
// the kinds of their places: as it stands, or with up to three mistakes of
// hand editing undone, each a value line missing, a value line too many (an
// empty line, a line written twice) or a comment that lost its ";", two
// lines swapped, a block of lines written twice, or colour pairs written
// code first. A run
// never looks for such a thing; the check does, so that it can name the one
// line that shifted every value after it instead of every shifted value.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "check/line_looks.h"
#include "input/config_positions.h"

namespace quorveld {

// A value line missing, a value line too many, two neighbouring value lines
// in each other's places, value lines that repeat as many just before them
// (a block copied twice), colour pairs each written code first, a block of
// value lines moved away from its place, or a block of value lines too many
// whose comments name no value.
enum class EditKind { kMissing, kExtra, kSwap, kRepeat, kReversedPairs, kMoved, kUnnamed };

inline constexpr int kNoLine = -1;

struct Edit {
  EditKind kind = EditKind::kMissing;
  // The value line the edit stands at: missing just before it (the count of
  // lines when the file ends there), the line too many, the first of the
  // swapped lines or of the repeat.
  int line = 0;
  // The place meant there: the (first) value missing, for lines too many
  // the place of the value line after them, for a swap the place of the
  // first line, which the second line is meant for.
  int position = 0;
  // How many value lines are missing there, one after the other; how many
  // lines repeat; how many pairs are written code first.
  int count = 1;
  // The value lines it may stand at with the same fit, first to last; a
  // swap, a repeat and pairs written code first stand at their lines alone.
  int first_line = 0;
  int last_line = 0;
  LineLook look = LineLook::kOther;  // of the line too many
  // For lines that repeat others, the first of those.
  int copy_of = kNoLine;
  // For a block moved, the value line it belongs just before, or the count
  // of value lines where it belongs at the end; and whether its comments
  // tell so, where every value fits its kind either way.
  int before = kNoLine;
  bool told_by_comments = false;
  // Whether it trades places with as many value lines from `before` on.
  bool swapped = false;

  // How many value lines it takes up in the file.
  int lines_taken() const {
    switch (kind) {
      case EditKind::kMissing:
        return 0;
      case EditKind::kSwap:
        return 2;
      case EditKind::kRepeat:
        return count;
      case EditKind::kReversedPairs:
        return 2 * count;
      case EditKind::kMoved:
      case EditKind::kUnnamed:
        return count;
      default:
        return 1;
    }
  }
};

struct Alignment {
  std::vector<Edit> edits;  // in the order of the file, at most kMaxEdits
  // The value line meant for each place, or kNoLine.
  std::array<int, kConfigValueCount> meant{};
  // How many value lines the explanation takes up, lines too many included:
  // those after them are left over.
  int lines_used = 0;
  static constexpr int kMaxEdits = 3;

  // Whether every place gets its line or is one of the missing; the places
  // of values that may be missing, after the last line, need none.
  bool complete() const {
    int missing = 0;
    for (const Edit& edit : edits) {
      missing += edit.kind == EditKind::kMissing ? edit.count : 0;
    }
    int empty = 0;
    int left_out = 0;
    for (int position = 0; position < kConfigValueCount; ++position) {
      bool none = meant[static_cast<std::size_t>(position)] == kNoLine;
      empty += none ? 1 : 0;
      left_out = none && kConfigPositions[static_cast<std::size_t>(position)].may_be_missing
                     ? left_out + 1
                     : 0;
    }
    return empty - left_out == missing;
  }

  // Whether the value a run reads at `position` (value line `position`) is
  // the one meant there.
  bool in_place(int position) const {
    return meant[static_cast<std::size_t>(position)] == position;
  }
  // The place value line `line` is meant for, or kNoLine for a line too many.
  int place_of(int line) const {
    for (int position = 0; position < kConfigValueCount; ++position) {
      if (meant[static_cast<std::size_t>(position)] == line) {
        return position;
      }
    }
    return kNoLine;
  }
};

// Where a file that ends early may have lost a line: the first of the last
// value lines (before the `taken`th) that would all fit one place later as
// well, so the missing line may stand before any of them.
int first_line_that_fits_later(const std::vector<AlignedLine>& lines, int taken);

// The best explanation of the value lines, in the order of the file;
// `comments_at_end` are the comment lines after the last of them. A value
// line missing in a span of lines is put where a comment holds it, or after
// a line that holds it with the value before it.
Alignment align_values(const std::vector<AlignedLine>& lines,
                       std::string_view comments_at_end = {});

}  // namespace quorveld
