#include "check/alignment.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <optional>

#include "check/words.h"
#include "input/config.h"

namespace quorveld {
namespace {

// The weights of an explanation: a value line that fits its place against
// the cost of each mistake assumed. An edit must make at least two lines fit
// to be worth assuming, so a single wrong value stays a wrong value; a line
// that looks like a slip (empty, repeated, a comment) is the cheaper line to
// call one too many.
constexpr int kFit = 10;
constexpr int kMissingCost = 15;
constexpr int kSlipCost = 13;
constexpr int kExtraCost = 16;
// Two neighbouring lines in each other's places: worth assuming only where
// neither fits as it stands and both fit swapped.
constexpr int kSwapCost = 12;
// A block of value lines that repeats the ones just before it: one slip of
// the hand (a copy pasted twice), however long.
constexpr int kRepeatCost = kSlipCost;
// Colour pairs each written code first: one habit, however many pairs.
constexpr int kReversedPairsCost = kSwapCost;
// A place left empty at the end of the file, or a line after the last value:
// no edit, but not free, so that a line too many above is found when the
// file runs one line long.
constexpr int kLeftOverCost = 14;

// The cost of the places from `position` on left empty: only those of the
// required values count, as the others may be missing.
int left_empty_cost(int position) {
  return kLeftOverCost * std::max(0, kRequiredValueCount - position);
}

// A value that may be missing tells nothing of where the lines stand, so
// only the required values' places score.
int fit_score(int position, std::string_view text) {
  const ConfigPosition& place = kConfigPositions[static_cast<std::size_t>(position)];
  return !place.may_be_missing && fits(place.kind, text) ? kFit : 0;
}

int extra_cost(LineLook look) {
  return look == LineLook::kOther ? kExtraCost : kSlipCost;
}

// Whether line `line` fits place `position`, or stands beyond either end.
bool fits_or_beyond(const std::vector<AlignedLine>& lines, int line, int position) {
  return line < 0 || position < 0 || line >= static_cast<int>(lines.size()) ||
         position >= kConfigValueCount ||
         fit_score(position, lines[static_cast<std::size_t>(line)].text) > 0;
}

// Whether lines `line` and `line` + 1 may be taken as swapped into places
// `position` and `position` + 1: only where the lines on either side stand
// in their places. Where they do not, the lines are shifted, and in a run
// of colour values, whose attributes and codes alternate, every two of
// them would look swapped.
bool may_swap(const std::vector<AlignedLine>& lines, int line, int position) {
  int count = static_cast<int>(lines.size());
  return line + 1 < count && position + 1 < kConfigValueCount &&
         !lines[static_cast<std::size_t>(line)].accounted_for &&
         !lines[static_cast<std::size_t>(line + 1)].accounted_for &&
         fits_or_beyond(lines, line - 1, position - 1) &&
         fits_or_beyond(lines, line + 2, position + 2);
}

// The score of lines `line` and `line` + 1 swapped into places `position`
// and `position` + 1, the swap's cost taken off.
int swapped_score(const std::vector<AlignedLine>& lines, int line, int position) {
  return fit_score(position, lines[static_cast<std::size_t>(line + 1)].text) +
         fit_score(position + 1, lines[static_cast<std::size_t>(line)].text) - kSwapCost;
}

// Whether lines `line` and `line` + 1 are a colour pair written code first
// for the pair at `position`: they fit its places swapped, not as they stand.
bool reversed_pair(const std::vector<AlignedLine>& lines, int line, int position) {
  if (position + 1 >= kConfigValueCount || line + 1 >= static_cast<int>(lines.size()) ||
      kConfigPositions[static_cast<std::size_t>(position)].kind != ValueKind::kAttribute ||
      lines[static_cast<std::size_t>(line)].accounted_for ||
      lines[static_cast<std::size_t>(line + 1)].accounted_for) {
    return false;
  }
  auto fit = [&](int place, int at) {
    return fit_score(place, lines[static_cast<std::size_t>(at)].text) > 0;
  };
  return fit(position, line + 1) && fit(position + 1, line) &&
         !(fit(position, line) && fit(position + 1, line + 1));
}

struct Scored {
  int score = 0;
  std::array<int, kConfigValueCount> meant{};
  int lines_used = 0;
};

// The score of the file under the edits (sorted by line; missing ones before
// a line too many at the same line), and which line each place gets.
Scored score_of(const std::vector<AlignedLine>& lines, const std::vector<Edit>& edits) {
  Scored scored;
  scored.meant.fill(kNoLine);
  int count = static_cast<int>(lines.size());
  int position = 0;
  std::size_t next = 0;
  for (int line = 0;; ++line) {
    while (next < edits.size() && edits[next].line == line &&
           edits[next].kind == EditKind::kMissing) {
      int missing = std::min(edits[next].count, kConfigValueCount - position);
      scored.score -= kMissingCost * missing;
      position += missing;
      ++next;
    }
    // The one end of the walk: after the lines missing at the end of the
    // file, or once every place is filled.
    if (line == count || position == kConfigValueCount) {
      // After the last value, only lines written twice are an edit.
      while (line < count && next < edits.size() && edits[next].line == line &&
             edits[next].kind == EditKind::kRepeat) {
        scored.score -= kRepeatCost;
        line += edits[next].count;
        ++next;
      }
      break;
    }
    if (next < edits.size() && edits[next].line == line && edits[next].kind == EditKind::kSwap) {
      scored.score += swapped_score(lines, line, position);
      scored.meant[static_cast<std::size_t>(position)] = line + 1;
      scored.meant[static_cast<std::size_t>(position + 1)] = line;
      position += 2;
      ++line;
      ++next;
      continue;
    }
    if (next < edits.size() && edits[next].line == line &&
        edits[next].kind == EditKind::kReversedPairs) {
      scored.score -= kReversedPairsCost;
      for (int pair = 0; pair < edits[next].count && position + 1 < kConfigValueCount; ++pair) {
        scored.score += swapped_score(lines, line, position) + kSwapCost;
        scored.meant[static_cast<std::size_t>(position)] = line + 1;
        scored.meant[static_cast<std::size_t>(position + 1)] = line;
        position += 2;
        line += 2;
      }
      --line;
      ++next;
      continue;
    }
    if (next < edits.size() && edits[next].line == line && edits[next].kind == EditKind::kRepeat) {
      scored.score -= kRepeatCost;
      line += edits[next].count - 1;
      ++next;
      continue;
    }
    if (next < edits.size() && edits[next].line == line) {
      scored.score -= extra_cost(look_of(lines, line));
      ++next;
      continue;
    }
    if (lines[static_cast<std::size_t>(line)].accounted_for) {
      continue;
    }
    scored.score += fit_score(position, lines[static_cast<std::size_t>(line)].text);
    scored.meant[static_cast<std::size_t>(position)] = line;
    ++position;
  }
  scored.score -= left_empty_cost(position);
  // Lines after the last place are left over; those accounted for cost nothing.
  int used = 0;
  for (int k = 0; k < kConfigValueCount; ++k) {
    used = std::max(used, scored.meant[static_cast<std::size_t>(k)] + 1);
  }
  for (const Edit& edit : edits) {
    used = std::max(used, edit.line + edit.lines_taken());
  }
  scored.lines_used = used;
  for (int line = used; line < count; ++line) {
    scored.score -= lines[static_cast<std::size_t>(line)].accounted_for ? 0 : kLeftOverCost;
  }
  return scored;
}

// Value lines missing one after the other are one edit: they can only move
// together.
std::vector<Edit> together(const std::vector<Edit>& edits) {
  std::vector<Edit> joined;
  for (const Edit& edit : edits) {
    if (!joined.empty() && edit.kind == EditKind::kMissing &&
        joined.back().kind == EditKind::kMissing && joined.back().line == edit.line) {
      ++joined.back().count;
    } else {
      joined.push_back(edit);
    }
  }
  return joined;
}

// The best edits by dynamic programming over (lines read, places filled,
// edits used). Ties keep the explanation with fewer edits, then the one that
// takes the file as it stands for as long as it can: its edits stand as late
// as they may.
std::vector<Edit> best_edits(const std::vector<AlignedLine>& lines) {
  constexpr int kEdits = Alignment::kMaxEdits + 1;
  constexpr int kPlaces = kConfigValueCount + 1;
  constexpr int kNone = INT_MIN / 2;
  int count = static_cast<int>(lines.size());
  struct State {
    int score = kNone;
    int from_line = 0, from_position = 0, from_edits = 0;
    // The edit the step to here made; none where it took or skipped a line.
    std::optional<EditKind> edit;
  };
  std::vector<State> states(static_cast<std::size_t>((count + 1) * kPlaces * kEdits));
  auto at = [&](int line, int position, int edits) -> State& {
    return states[static_cast<std::size_t>((line * kPlaces + position) * kEdits + edits)];
  };
  auto relax = [&](int line, int position, int edits, int score, int from_line, int from_position,
                   int from_edits, std::optional<EditKind> edit) {
    State& state = at(line, position, edits);
    if (score >= state.score) {
      state = {score, from_line, from_position, from_edits, edit};
    }
  };
  // The lengths of the repeats that start at each line.
  std::vector<std::vector<int>> repeat_lengths(static_cast<std::size_t>(count));
  for (int line = 0; line < count; ++line) {
    for (int length = 2; length <= line && line + length <= count; ++length) {
      if (repeats(lines, line, length)) {
        repeat_lengths[static_cast<std::size_t>(line)].push_back(length);
      }
    }
  }
  at(0, 0, 0).score = 0;
  int best = kNone;
  int best_line = 0, best_position = 0, best_edits_used = 0;
  for (int line = 0; line <= count; ++line) {
    for (int position = 0; position < kPlaces; ++position) {
      for (int edits = 0; edits < kEdits; ++edits) {
        const State& state = at(line, position, edits);
        if (state.score == kNone) {
          continue;
        }
        int score = state.score;
        if (line == count || position == kConfigValueCount) {
          // Lines written twice after the last value, which a run never
          // reads, are one mistake rather than as many lines left over.
          for (int length : line < count && edits + 1 < kEdits
                                ? repeat_lengths[static_cast<std::size_t>(line)]
                                : std::vector<int>()) {
            relax(line + length, position, edits + 1, score - kRepeatCost, line, position, edits,
                  EditKind::kRepeat);
          }
          int left = 0;
          for (int rest = line; rest < count; ++rest) {
            left += lines[static_cast<std::size_t>(rest)].accounted_for ? 0 : 1;
          }
          int total = score - left_empty_cost(position) - kLeftOverCost * left;
          if (total > best || (total == best && edits < best_edits_used)) {
            best = total;
            best_line = line, best_position = position, best_edits_used = edits;
          }
          continue;
        }
        const AlignedLine& text = lines[static_cast<std::size_t>(line)];
        if (text.accounted_for) {
          relax(line + 1, position, edits, score, line, position, edits, std::nullopt);
          continue;
        }
        relax(line + 1, position + 1, edits, score + fit_score(position, text.text), line, position,
              edits, std::nullopt);
        if (edits + 1 < kEdits) {
          relax(line, position + 1, edits + 1, score - kMissingCost, line, position, edits,
                EditKind::kMissing);
          relax(line + 1, position, edits + 1, score - extra_cost(look_of(lines, line)), line,
                position, edits, EditKind::kExtra);
          if (may_swap(lines, line, position)) {
            relax(line + 2, position + 2, edits + 1, score + swapped_score(lines, line, position),
                  line, position, edits, EditKind::kSwap);
          }
          for (int length : repeat_lengths[static_cast<std::size_t>(line)]) {
            relax(line + length, position, edits + 1, score - kRepeatCost, line, position, edits,
                  EditKind::kRepeat);
          }
          // As for a swap, the lines on either side stand in their places:
          // lines shifted by one look like pairs written code first.
          int pairs_score = -kReversedPairsCost;
          bool after_its_place = fits_or_beyond(lines, line - 1, position - 1);
          for (int pairs = 1; after_its_place && reversed_pair(lines, line + 2 * (pairs - 1),
                                                               position + 2 * (pairs - 1));
               ++pairs) {
            pairs_score += 2 * kFit;
            if (pairs >= 2 && fits_or_beyond(lines, line + 2 * pairs, position + 2 * pairs)) {
              relax(line + 2 * pairs, position + 2 * pairs, edits + 1, score + pairs_score, line,
                    position, edits, EditKind::kReversedPairs);
            }
          }
        }
      }
    }
  }
  std::vector<Edit> edits;
  for (int line = best_line, position = best_position, used = best_edits_used;
       line != 0 || position != 0;) {
    const State& state = at(line, position, used);
    if (state.edit) {
      Edit edit;
      edit.kind = *state.edit;
      edit.line = state.from_line;
      edit.position = state.from_position;
      edit.count = edit.kind == EditKind::kRepeat          ? line - state.from_line
                   : edit.kind == EditKind::kReversedPairs ? (line - state.from_line) / 2
                                                           : 1;
      if (edit.kind == EditKind::kRepeat) {
        edit.copy_of = *copied_from(lines, edit.line, edit.count);
      }
      edits.push_back(edit);
    }
    line = state.from_line, position = state.from_position, used = state.from_edits;
  }
  std::reverse(edits.begin(), edits.end());
  return together(edits);
}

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

// Puts each value line missing in a span where the lines tell that it is
// missing: a comment holds it, or the line before holds it too.
void pin_missing_lines(const std::vector<AlignedLine>& lines, std::string_view comments_at_end,
                       std::vector<Edit>& edits) {
  int count = static_cast<int>(lines.size());
  for (Edit& edit : edits) {
    if (edit.kind != EditKind::kMissing || edit.count != 1) {
      continue;
    }
    for (int line = edit.first_line; line <= edit.last_line; ++line) {
      int position = edit.position - (edit.line - line);
      std::string_view comments =
          line < count ? lines[static_cast<std::size_t>(line)].comments : comments_at_end;
      const AlignedLine* before = line > 0 ? &lines[static_cast<std::size_t>(line - 1)] : nullptr;
      if (commented_value(comments, position) ||
          (before != nullptr && !before->accounted_for &&
           two_values(without_blanks(before->text), position - 1))) {
        edit.line = edit.first_line = edit.last_line = line;
        edit.position = position;
        break;
      }
    }
  }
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
  place_repeats(lines, alignment.edits, scored.score);
  find_ranges(lines, alignment.edits, scored.score);
  pin_missing_lines(lines, comments_at_end, alignment.edits);
  scored = score_of(lines, alignment.edits);
  for (Edit& edit : alignment.edits) {
    if (edit.kind == EditKind::kExtra) {
      edit.look = look_of(lines, edit.line);
    }
  }
  alignment.meant = scored.meant;
  alignment.lines_used = scored.lines_used;
  return alignment;
}

}  // namespace quorveld
