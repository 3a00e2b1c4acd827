#include "check/alignment.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "check/comment_places.h"
#include "check/edit_search.h"
#include "check/moved_lines.h"
#include "check/words.h"
#include "input/config.h"

namespace quorveld {
namespace {

// How far each edit may move, the others held, without changing the score:
// where a few values of one kind stand together (the three bulletin paths),
// the missing one may be any of them.
void find_ranges(const std::vector<AlignedLine>& lines, std::vector<Edit>& edits, int score) {
  int count = static_cast<int>(lines.size());
  for (std::size_t k = 0; k < edits.size(); ++k) {
    Edit& edit = edits[k];
    edit.first_line = edit.line;
    edit.last_line = edit.line;
    if (edit.kind != EditKind::kMissing && edit.kind != EditKind::kExtra) {
      continue;
    }
    int low = k == 0 ? 0 : edits[k - 1].line + std::max(1, edits[k - 1].lines_taken());
    int high = k + 1 < edits.size() ? edits[k + 1].line - 1
                                    : count - (edit.kind == EditKind::kExtra ? 1 : 0);
    auto same_score_at = [&](int line) {
      std::vector<Edit> moved = edits;
      moved[k].line = line;
      return score_of(lines, moved).score == score;
    };
    // The bounds keep each edit's span between its neighbours. Before the
    // edit, a missing line may fit as well at the line of the missing line
    // before it, and only the bound stops it there. After it, no move past
    // the bound scores the same. Moved past the end of the file, or onto or
    // past the next edit out of order, the edit drops out of the walk of
    // score_of (which takes the edits in the order of the file, up to its
    // end), and so do those after it: fewer edits, which best_edits would
    // have kept had they scored as well. A missing line moved onto the next
    // edit's line is an explanation best_edits would have chosen had it
    // scored as well, as it puts each missing line as late as it scores the
    // same.
    while (edit.first_line > low && same_score_at(edit.first_line - 1)) {
      --edit.first_line;
    }
    while (edit.last_line < high && same_score_at(edit.last_line + 1)) {
      ++edit.last_line;
    }
  }
}

// Where values repeat in a pattern (1, 36, 0, 36, 1, 36, ...), a block
// copied twice may be taken out at any of a few lines with the same fit.
// The comments tell which lines were copied: each repeat moves to where more
// of its lines have the comments of the lines they repeat, those between its
// values counting twice, as a copy holds them whole, and those before its
// first value once, as a copy may start at a value or at its comment.
void place_repeats(const std::vector<AlignedLine>& lines, std::vector<Edit>& edits, int score) {
  auto matching_comments = [&lines](int line, int count) {
    int original = *copied_from(lines, line, count);
    int matching = 0;
    for (int k = 0; k < count; ++k) {
      bool same = same_comments(lines[static_cast<std::size_t>(line + k)],
                                lines[static_cast<std::size_t>(original + k)], k == 0);
      matching += same ? (k == 0 ? 1 : 2) : 0;
    }
    return matching;
  };
  for (std::size_t k = 0; k < edits.size(); ++k) {
    Edit& edit = edits[k];
    if (edit.kind != EditKind::kRepeat) {
      continue;
    }
    int low = k == 0 ? 0 : edits[k - 1].line + std::max(1, edits[k - 1].lines_taken());
    int high =
        (k + 1 < edits.size() ? edits[k + 1].line : static_cast<int>(lines.size())) - edit.count;
    int chosen = edit.line;
    int most = matching_comments(edit.line, edit.count);
    for (int line = low; line <= high; ++line) {
      std::vector<Edit> moved = edits;
      moved[k].line = line;
      if (line == edit.line || !repeats(lines, line, edit.count) ||
          score_of(lines, moved).score != score) {
        continue;
      }
      int matching = matching_comments(line, edit.count);
      if (matching > most) {
        chosen = line;
        most = matching;
      }
    }
    edit.position += chosen - edit.line;
    edit.line = chosen;
    edit.copy_of = *copied_from(lines, edit.line, edit.count);
  }
}

// Whether the comments before line `line` tell that the `missing` value
// lines from `position` on are missing just before it: where the file gives
// each value `usual` comment lines, the line has the comments of the
// missing ones too; or its comment names the colour value after them.
bool comments_tell_missing(const std::vector<AlignedLine>& lines, int line, int position,
                           int missing, int usual) {
  if (line >= static_cast<int>(lines.size())) {
    return false;
  }
  const AlignedLine& here = lines[static_cast<std::size_t>(line)];
  return (usual > 0 && line > 0 && comment_count(here) == (missing + 1) * usual) ||
         colour_value_named(here.comments) == position + missing;
}

// Puts each value line missing in a span where the lines tell that it is
// missing: a comment holds it, the line before holds it too, or the
// comments tell.
void pin_missing_lines(const std::vector<AlignedLine>& lines, std::string_view comments_at_end,
                       std::vector<Edit>& edits) {
  int count = static_cast<int>(lines.size());
  const int usual = usual_comments(lines);
  for (Edit& edit : edits) {
    if (edit.kind != EditKind::kMissing || edit.first_line == edit.last_line) {
      continue;
    }
    for (int line = edit.first_line; line <= edit.last_line; ++line) {
      int position = edit.position - (edit.line - line);
      std::string_view comments =
          line < count ? lines[static_cast<std::size_t>(line)].comments : comments_at_end;
      const AlignedLine* before = line > 0 ? &lines[static_cast<std::size_t>(line - 1)] : nullptr;
      bool one = edit.count == 1;
      if ((one &&
           (commented_value(comments, position) || value_at_comment_end(comments, position) ||
            (before != nullptr && !before->accounted_for &&
             two_values(without_blanks(before->text), position - 1)))) ||
          comments_tell_missing(lines, line, position, edit.count, usual)) {
        edit.line = edit.first_line = edit.last_line = line;
        edit.position = position;
        break;
      }
    }
  }
}

// Puts a line too many in a span where it goes on with the title or text
// before it, as a title continued on the next line does, or gives the place
// before it a second value.
void pin_continued_lines(const std::vector<AlignedLine>& lines, std::vector<Edit>& edits) {
  for (Edit& edit : edits) {
    if (edit.kind != EditKind::kExtra) {
      continue;
    }
    for (int line = edit.first_line; line <= edit.last_line; ++line) {
      int position = edit.position - (edit.line - line);
      if (continues(lines, line, position - 1) || second_value(lines, line, position - 1)) {
        edit.line = edit.first_line = edit.last_line = line;
        edit.position = position;
        break;
      }
    }
  }
}

// Whether the edits leave a value out of its place's kind, a place empty or
// a line over, or are more than one.
bool leaves_doubt(const std::vector<AlignedLine>& lines, const std::vector<Edit>& edits,
                  const Scored& scored) {
  if (edits.size() > 1 || scored.lines_used < static_cast<int>(lines.size())) {
    return true;
  }
  for (int position = 0; position < kConfigValueCount; ++position) {
    int line = scored.meant[static_cast<std::size_t>(position)];
    if (line == kNoLine && position >= kRequiredValueCount) {
      continue;  // a value that may be missing
    }
    if (line == kNoLine || !fits(kConfigPositions[static_cast<std::size_t>(position)].kind,
                                 lines[static_cast<std::size_t>(line)].text)) {
      return true;
    }
  }
  return false;
}

// The explanation of a block moved away from its place.
Alignment moved(const MovedBlock& block, int count, bool told_by_comments) {
  Alignment alignment;
  Edit edit;
  edit.kind = EditKind::kMoved;
  edit.line = edit.first_line = edit.last_line = block.first;
  edit.count = block.count;
  edit.before = block.before;
  edit.told_by_comments = told_by_comments;
  edit.swapped = block.swapped;
  std::vector<int> order = lines_in_their_places(block, count);
  alignment.meant.fill(kNoLine);
  for (int position = 0; position < std::min(count, kConfigValueCount); ++position) {
    alignment.meant[static_cast<std::size_t>(position)] = order[static_cast<std::size_t>(position)];
  }
  edit.position = alignment.place_of(block.first);
  // The values off their places start where the block was or where it
  // belongs, whichever is first.
  edit.first_line = std::min(block.first, block.before);
  alignment.edits.push_back(edit);
  alignment.lines_used = count;
  return alignment;
}

// The explanation of a block of lines too many that the comments name no
// value of.
Alignment unnamed(const UnnamedBlock& block, int count) {
  Alignment alignment;
  Edit edit;
  edit.kind = EditKind::kUnnamed;
  edit.line = edit.first_line = edit.last_line = block.first;
  edit.position = block.first;
  edit.count = block.count;
  alignment.meant.fill(kNoLine);
  for (int position = 0; position < kConfigValueCount; ++position) {
    int line = position < block.first ? position : position + block.count;
    alignment.meant[static_cast<std::size_t>(position)] = line < count ? line : kNoLine;
  }
  alignment.edits.push_back(edit);
  alignment.lines_used = count;
  return alignment;
}

}  // namespace

int first_line_that_fits_later(const std::vector<AlignedLine>& lines, int taken) {
  int first = std::min(taken, static_cast<int>(lines.size()));
  while (first > 0 && first < kConfigValueCount &&
         !lines[static_cast<std::size_t>(first - 1)].accounted_for &&
         fits(kConfigPositions[static_cast<std::size_t>(first)].kind,
              lines[static_cast<std::size_t>(first - 1)].text)) {
    --first;
  }
  return first;
}

Alignment align_values(const std::vector<AlignedLine>& lines, std::string_view comments_at_end) {
  Alignment alignment;
  alignment.edits = best_edits(lines);
  Scored scored = score_of(lines, alignment.edits);
  if (std::optional<MovedBlock> block = moved_block(lines);
      block && leaves_doubt(lines, alignment.edits, scored)) {
    return moved(*block, static_cast<int>(lines.size()), false);
  }
  if (std::optional<MovedBlock> block = moved_by_comments(lines);
      block && alignment.edits.empty()) {
    return moved(*block, static_cast<int>(lines.size()), true);
  }
  if (std::optional<UnnamedBlock> block = lines_named_nowhere(lines)) {
    return unnamed(*block, static_cast<int>(lines.size()));
  }
  place_repeats(lines, alignment.edits, scored.score);
  find_ranges(lines, alignment.edits, scored.score);
  pin_missing_lines(lines, comments_at_end, alignment.edits);
  pin_continued_lines(lines, alignment.edits);
  scored = score_of(lines, alignment.edits);
  for (Edit& edit : alignment.edits) {
    if (edit.kind == EditKind::kExtra) {
      edit.look = continues(lines, edit.line, edit.position - 1)      ? LineLook::kContinuation
                  : second_value(lines, edit.line, edit.position - 1) ? LineLook::kSecondValue
                                                                      : look_of(lines, edit.line);
    }
  }
  alignment.meant = scored.meant;
  alignment.lines_used = scored.lines_used;
  return alignment;
}

}  // namespace quorveld
