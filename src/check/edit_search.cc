#include "check/edit_search.h"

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
// A block of value lines missing together, as where a sysop took out every
// colour value: one slip, of a cost that grows slowly with its length,
// assumed only where every line after it fits its place to the end of the
// file.
constexpr int kSmallestMissingBlock = 4;
constexpr int kMissingBlockLineCost = 2;

int missing_cost(int count) {
  return count < kSmallestMissingBlock ? kMissingCost * count
                                       : kMissingCost + kMissingBlockLineCost * (count - 1);
}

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

// Where the file gives each value the same number of comment lines, as the
// bundled example gives it one, the comments tell of a line too many: one
// that reads like a comment and leaves the value after it without a comment
// of its own is a comment that lost its ";", and words after the last text
// with no comment between them go on with it. Such a slip costs less than
// one the comments do not tell of, so that it is found where a value line
// went missing near it too, or where it is the last line.
constexpr int kToldExtraCost = 4;

int extra_cost(const std::vector<AlignedLine>& lines, int line, int usual) {
  LineLook look = look_of(lines, line);
  bool lost_semicolon = look == LineLook::kComment && line + 1 < static_cast<int>(lines.size()) &&
                        comment_count(lines[static_cast<std::size_t>(line + 1)]) < usual;
  bool told = usual > 0 && (lost_semicolon || look == LineLook::kCommentRest);
  return told ? kToldExtraCost : look == LineLook::kOther ? kExtraCost : kSlipCost;
}

// The score of line `line` taken as the value of place `position`. A place
// that may be missing scores nothing where the line fits it, as NONE or a
// template's path does; a line that does not (words, a colour value) costs
// what a line after the last value costs, so that a file one line long is
// still read as one line too many above. The rest of the last text on a
// line of its own, where the comments tell of it and the file holds no
// other mistake, is no template's path either, even where it is one word.
int placed_score(const std::vector<AlignedLine>& lines, int line, int position, int usual,
                 int edits) {
  const ConfigPosition& place = kConfigPositions[static_cast<std::size_t>(position)];
  std::string_view text = lines[static_cast<std::size_t>(line)].text;
  if (!place.may_be_missing) {
    // The rest of a text, where the comments tell of it, is a value only at
    // a cost, so that it is found where the bottom text's NONE after it
    // goes on to the first template's place, which it fits.
    bool continued = edits == 0 && usual > 0 && continues(lines, line, position - 1);
    return fit_score(position, text) - (continued ? kToldExtraCost + 1 : 0);
  }
  bool continued = edits == 0 && usual > 0 && continues(lines, line, position - 1);
  return fits(place.kind, text) && !continued ? 0 : -kLeftOverCost;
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
// them would look swapped. Values that may be missing score nothing, so
// only the required values' lines are taken as swapped.
bool may_swap(const std::vector<AlignedLine>& lines, int line, int position) {
  int count = static_cast<int>(lines.size());
  return line + 1 < count && position + 1 < kRequiredValueCount &&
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

}  // namespace

int comment_count(const AlignedLine& line) {
  return static_cast<int>(std::ranges::count(line.comments, '\n'));
}

int usual_comments(const std::vector<AlignedLine>& lines) {
  std::array<int, 4> counts{};
  for (const AlignedLine& line : lines) {
    int count = comment_count(line);
    counts[static_cast<std::size_t>(std::min(count, 3))] += 1;
  }
  return static_cast<int>(std::ranges::max_element(counts) - counts.begin());
}

Scored score_of(const std::vector<AlignedLine>& lines, const std::vector<Edit>& edits) {
  Scored scored;
  scored.meant.fill(kNoLine);
  int count = static_cast<int>(lines.size());
  const int usual = usual_comments(lines);
  int position = 0;
  std::size_t next = 0;
  for (int line = 0;; ++line) {
    while (next < edits.size() && edits[next].line == line &&
           edits[next].kind == EditKind::kMissing) {
      int missing = std::min(edits[next].count, kConfigValueCount - position);
      scored.score -= missing_cost(missing);
      position += missing;
      ++next;
    }
    // The one end of the walk: after the lines missing at the end of the
    // file, or once every place is filled.
    if (line == count || position == kConfigValueCount) {
      // After the last value, only lines written twice, and the rest of the
      // last text on a line of its own, are an edit.
      while (line < count && next < edits.size() && edits[next].line == line &&
             (edits[next].kind == EditKind::kRepeat || edits[next].kind == EditKind::kExtra)) {
        bool repeat = edits[next].kind == EditKind::kRepeat;
        scored.score -= repeat ? kRepeatCost : kToldExtraCost;
        line += repeat ? edits[next].count : 1;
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
      scored.score -= extra_cost(lines, line, usual);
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

namespace {

// How many value lines are missing just before line `line`, which place
// `position` would take, where a block of them is: the lines from there to
// the end of the file, at least two, fit the last places of the values
// every file has, and no others fill them. 0 where that is not so.
int missing_block(const std::vector<AlignedLine>& lines, int line, int position) {
  int count = static_cast<int>(lines.size());
  int left = 0;
  for (int rest = line; rest < count; ++rest) {
    left += lines[static_cast<std::size_t>(rest)].accounted_for ? 0 : 1;
  }
  int block = kRequiredValueCount - position - left;
  if (left < 2 || block < kSmallestMissingBlock) {
    return 0;
  }
  for (int rest = line, place = position + block; rest < count; ++rest) {
    if (lines[static_cast<std::size_t>(rest)].accounted_for) {
      continue;
    }
    if (fit_score(place++, lines[static_cast<std::size_t>(rest)].text) == 0) {
      return 0;
    }
  }
  return block;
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

}  // namespace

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
  const int usual = usual_comments(lines);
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
          // The rest of the last text on a line of its own, in a file
          // that holds no other mistake: what a shifted file reads as the
          // last text is a text too.
          if (line < count && edits == 0 && usual > 0 && continues(lines, line, position - 1)) {
            relax(line + 1, position, edits + 1, score - kToldExtraCost, line, position, edits,
                  EditKind::kExtra);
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
        relax(line + 1, position + 1, edits,
              score + placed_score(lines, line, position, usual, edits), line, position, edits,
              std::nullopt);
        if (edits + 1 < kEdits) {
          relax(line, position + 1, edits + 1, score - kMissingCost, line, position, edits,
                EditKind::kMissing);
          if (int block = missing_block(lines, line, position); block > 0) {
            relax(line, position + block, edits + 1, score - missing_cost(block), line, position,
                  edits, EditKind::kMissing);
          }
          relax(line + 1, position, edits + 1, score - extra_cost(lines, line, usual), line,
                position, edits, EditKind::kExtra);
          if (may_swap(lines, line, position)) {
            relax(line + 2, position + 2, edits + 1, score + swapped_score(lines, line, position),
                  line, position, edits, EditKind::kSwap);
          }
          for (int length : repeat_lengths[static_cast<std::size_t>(line)]) {
            relax(line + length, position, edits + 1, score - kRepeatCost, line, position, edits,
                  EditKind::kRepeat);
          }
          // The rest of the last text on a line of its own, in a file
          // that holds no other mistake: what a shifted file reads as the
          // last text is a text too.
          if (line < count && edits == 0 && usual > 0 && continues(lines, line, position - 1)) {
            relax(line + 1, position, edits + 1, score - kToldExtraCost, line, position, edits,
                  EditKind::kExtra);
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
                   : edit.kind == EditKind::kMissing       ? position - state.from_position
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

}  // namespace quorveld
