// The explanation of a configuration file that makes the most value lines fit
// the kinds of their places: as it stands, or with up to three mistakes of
// hand editing undone, each a value line missing, a value line too many (an
// empty line, a line written twice) or a comment that lost its ";". A run
// never looks for such a thing; the check does, so that it can name the one
// line that shifted every value after it instead of every shifted value.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "input/config_positions.h"

namespace quorveld {

struct AlignedLine {
  std::string_view text;  // as a run reads it, without its line end
  // A piece that another finding already accounts for (the rest of a line of
  // 256 characters or more): it is taken as not meant at all, at no cost.
  bool accounted_for = false;
};

// A value line missing, a value line too many, or two neighbouring value
// lines in each other's places.
enum class EditKind { kMissing, kExtra, kSwap };

// What a value line looks like on its own, whatever its place.
enum class LineLook { kEmpty, kComment, kRepeat, kOther };

struct Edit {
  EditKind kind = EditKind::kMissing;
  // The value line the edit stands at: missing just before it (the count of
  // lines when the file ends there), the line too many, or the first of the
  // two swapped lines.
  int line = 0;
  // The place meant there: the (first) value missing, for a line too many
  // the place of the value line after it, for a swap the place of the first
  // line, which the second line is meant for.
  int position = 0;
  // How many value lines are missing there, one after the other.
  int count = 1;
  // The value lines it may stand at with the same fit, first to last; a swap
  // stands at its line alone.
  int first_line = 0;
  int last_line = 0;
  LineLook look = LineLook::kOther;  // of the line too many
};

inline constexpr int kNoLine = -1;

struct Alignment {
  std::vector<Edit> edits;  // in the order of the file, at most kMaxEdits
  // The value line meant for each place, or kNoLine.
  std::array<int, kConfigValueCount> meant{};
  // How many value lines the explanation takes up, lines too many included:
  // those after them are left over.
  int lines_used = 0;
  static constexpr int kMaxEdits = 3;

  // Whether every place gets its line or is one of the missing.
  bool complete() const {
    int missing = 0;
    for (const Edit& edit : edits) {
      missing += edit.kind == EditKind::kMissing ? edit.count : 0;
    }
    int empty = 0;
    for (int line : meant) {
      empty += line == kNoLine ? 1 : 0;
    }
    return empty == missing;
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

// Whether the text fits a value of that kind (a colour code of its range, a
// path without blanks, NONE where it may stand, ...).
bool fits(ValueKind kind, std::string_view text);

LineLook look_of(const std::vector<AlignedLine>& lines, int line);

// Where a file that ends early may have lost a line: the first of the last
// value lines (before the `taken`th) that would all fit one place later as
// well, so the missing line may stand before any of them.
int first_line_that_fits_later(const std::vector<AlignedLine>& lines, int taken);

// The best explanation of the value lines, in the order of the file.
Alignment align_values(const std::vector<AlignedLine>& lines);

}  // namespace quorveld
