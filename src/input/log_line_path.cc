#include "input/log_line_path.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "input/byte_masks.h"
#include "input/decimal.h"
#include "input/log_format.h"
#include "input/log_words.h"

namespace quorveld {
namespace {

// Every pattern holds a space followed by an upper-case letter; the anchor is
// the offset of that space. Only the positions of a line where such a pair
// stands need to be compared with the patterns.
constexpr std::size_t anchor_of(std::string_view pattern) {
  std::size_t at = 0;
  while (!is_anchor(pattern, at)) {
    ++at;
  }
  return at;
}

constexpr std::array<std::size_t, kPatternCount> make_anchors() {
  std::array<std::size_t, kPatternCount> anchors{};
  for (int k = 0; k < kPatternCount; ++k) {
    anchors[k] = anchor_of(kPatternText[k]);
  }
  return anchors;
}
constexpr std::array<std::size_t, kPatternCount> kAnchor = make_anchors();

constexpr std::size_t kAbsent = std::string_view::npos;

// The 7 bytes of a pattern from its anchor identify it, but for the pairs
// that start alike (" Total i..."/" Total o...", the echomail and the netmail
// pairs). They are read as a machine word with its eighth byte cleared, and a
// multiplicative hash sends each of the seven distinct words to a slot of its
// own, so one look-up rules out nearly every other place.
constexpr std::uint64_t kSevenBytes =
    std::endian::native == std::endian::little ? 0x00FFFFFFFFFFFFFF : 0xFFFFFFFFFFFFFF00;
constexpr std::uint64_t key_of(int k) {
  return word_of(kPatternText[k], kAnchor[k]) & kSevenBytes;
}

constexpr std::size_t slot_of(std::uint64_t key, std::uint64_t multiplier) {
  return static_cast<std::size_t>((key * multiplier) >> (64 - kSlotBits));
}

constexpr bool separates(std::uint64_t multiplier) {
  for (int a = 0; a < kPatternCount; ++a) {
    for (int b = 0; b < kPatternCount; ++b) {
      if (key_of(a) != key_of(b) &&
          slot_of(key_of(a), multiplier) == slot_of(key_of(b), multiplier)) {
        return false;
      }
    }
  }
  return true;
}

constexpr std::uint64_t kMultiplier = find_multiplier(separates);

struct Slot {
  std::uint64_t key = 0;
  std::uint32_t patterns = 0;  // one bit per pattern with this key
};
constexpr std::array<Slot, std::size_t{1} << kSlotBits> make_slots() {
  std::array<Slot, std::size_t{1} << kSlotBits> slots{};
  for (int k = 0; k < kPatternCount; ++k) {
    Slot& slot = slots[slot_of(key_of(k), kMultiplier)];
    slot.key = key_of(k);
    slot.patterns |= std::uint32_t{1} << k;
  }
  return slots;
}
constexpr std::array<Slot, std::size_t{1} << kSlotBits> kSlots = make_slots();

// Which patterns a line holds, and where each statistics keyword first
// starts.
struct Found {
  std::uint32_t patterns = 0;
  std::array<std::size_t, kStatisticsCount> keyword_at;

  bool has(int k) const { return (patterns >> k) & 1; }
};

// Compares the patterns that may have their anchor at `space`. The word read
// from there may run past the text into the reader's buffer; only the full
// comparison, which stays inside the text, decides.
void match_at(std::string_view text, std::size_t space, Found& found) {
  std::uint64_t key = load_word(text.data() + space) & kSevenBytes;
  const Slot& slot = kSlots[slot_of(key, kMultiplier)];
  if (slot.key != key) {
    return;
  }
  for (std::uint32_t left = slot.patterns & ~found.patterns; left != 0; left &= left - 1) {
    int k = std::countr_zero(left);
    if (space < kAnchor[k]) {
      continue;
    }
    std::size_t start = space - kAnchor[k];
    std::string_view pattern = kPatternText[k];
    if (start + pattern.size() <= text.size() &&
        std::memcmp(text.data() + start, pattern.data(), pattern.size()) == 0) {
      found.patterns |= std::uint32_t{1} << k;
      if (k < kStatisticsCount) {
        found.keyword_at[k] = start;
      }
    }
  }
}

// The keyword places of 64 bytes, from four masks of 16: most log lines are
// shorter than that, so one step without a loop covers them.
std::uint64_t keyword_places(const char* bytes) {
  return std::uint64_t{keyword_mask(bytes)} | std::uint64_t{keyword_mask(bytes + 16)} << 16 |
         std::uint64_t{keyword_mask(bytes + 32)} << 32 |
         std::uint64_t{keyword_mask(bytes + 48)} << 48;
}

// Looks at every place of the text where a space stands before an upper-case
// letter, 64 places a step. The reader keeps enough of its buffer readable
// behind each line for the last step and for the word of match_at.
Found find_patterns(std::string_view text) {
  constexpr std::size_t kStep = 64;
  // The last step may start two bytes before the text's end and reads one
  // byte more than a step; a match reads a word from inside the text.
  static_assert(kStep + 1 - 2 <= TextReader::kReadableAfterPiece &&
                sizeof(std::uint64_t) <= TextReader::kReadableAfterPiece);
  Found found;
  for (std::size_t chunk = 0; chunk + 1 < text.size(); chunk += kStep) {
    std::uint64_t places = keyword_places(text.data() + chunk);
    std::size_t usable = text.size() - 1 - chunk;  // the letter must be in the text
    if (usable < kStep) {
      places &= (std::uint64_t{1} << usable) - 1;
    }
    for (; places != 0; places &= places - 1) {
      match_at(text, chunk + static_cast<std::size_t>(std::countr_zero(places)), found);
    }
  }
  return found;
}

// Up to `limit` characters from `column`, fewer when the text ends sooner.
std::string_view field_at(std::string_view text, std::size_t column, std::size_t limit) {
  if (column >= text.size()) {
    return std::string_view();
  }
  return std::string_view(text.data() + column, std::min(limit, text.size() - column));
}

void add_count(std::string_view text, std::size_t value_start, std::int64_t MessageCounts::*total,
               ScanTally* tally) {
  std::size_t value_end = value_start;
  while (value_end < text.size() && text[value_end] != ' ') {
    ++value_end;
  }
  std::int64_t count = parse_decimal_64(field_at(text, value_start, value_end - value_start));
  tally->negative_count = tally->negative_count || count < 0;
  tally->stats->*total = saturating_add(tally->stats->*total, count);
  if (tally->days != nullptr) {
    tally->days->count(total, count);
  }
}

}  // namespace

std::string_view date_field(std::string_view text) {
  std::size_t comma = text.find(", ");
  return comma == kAbsent ? std::string_view() : field_at(text, comma + 2, LogStats::kDateLimit);
}

std::string_view time_field(std::string_view text, std::size_t time_column) {
  return field_at(text, time_column, LogStats::kTimeLimit);
}

std::size_t time_column_of(bool deriv) {
  return deriv ? kDerivTimeColumn : kPlainTimeColumn;
}

bool holds_deriv_marker(std::string_view text) {
  std::string_view marker = kPatternText[kDerivMarker];
  std::string_view word = marker.substr(1, marker.size() - 2);  // without its spaces
  for (std::size_t at = text.find(word); at != kAbsent; at = text.find(word, at + 1)) {
    if (at > 0 && at + word.size() < text.size() && text[at - 1] == marker.front() &&
        text[at + word.size()] == marker.back()) {
      return true;
    }
  }
  return false;
}

void PeriodTrail::note_begin(std::string_view text, std::size_t time_column) {
  if (!begin) {
    first_time.assign(time_field(text, time_column));
    first_date.assign(date_field(text));
    begin = true;
  }
  last_time.assign(time_field(text, time_column));
  last_date.assign(date_field(text));
  exit = false;
}

void PeriodTrail::note_exit(std::string_view text, std::size_t time_column) {
  exit_time.assign(time_field(text, time_column));
  exit = true;
}

void apply_period(const PeriodTrail& trail, LogStats* stats) {
  if (trail.begin) {
    if (!stats->begin_seen) {
      stats->start_time = trail.first_time;
      stats->start_date = trail.first_date;
      stats->begin_seen = true;
    }
    stats->end_time = trail.last_time;
    stats->end_date = trail.last_date;
  }
  if (trail.exit) {
    if (stats->end_date.empty()) {
      stats->end_date = stats->start_date;
    }
    stats->end_time = trail.exit_time;
  }
}

void scan_line(std::string_view line, ScanTally* tally) {
  std::string_view text = line;
  if (!text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
  }
  if (text.empty()) {
    return;
  }
  Found found = find_patterns(text);
  if (found.patterns == 0) {
    return;
  }
  std::size_t time_column = time_column_of(found.has(kDerivMarker));
  if (found.has(kBeginMarker)) {
    tally->period.note_begin(text, time_column);
    ++tally->stats->begin_lines;
    if (tally->days != nullptr) {
      tally->days->begin(date_field(text), time_field(text, time_column));
    }
  }
  if (found.has(kExitMarker)) {
    tally->period.note_exit(text, time_column);
    if (tally->days != nullptr) {
      tally->days->exit(time_field(text, time_column));
    }
  }
  constexpr std::uint32_t kStatistics = (std::uint32_t{1} << kStatisticsCount) - 1;
  for (std::uint32_t left = found.patterns & kStatistics; left != 0; left &= left - 1) {
    int k = std::countr_zero(left);
    add_count(text, found.keyword_at[k] + kPatternText[k].size(), kTotals[k].count, tally);
  }
}

bool scan_line_by_pieces(TextReader& log, const ProgressHook& progress, ScanTally* tally) {
  std::string_view piece;
  while (log.next(&piece)) {
    progress(++tally->stats->lines);
    scan_line(piece, tally);
    if (piece.back() == '\n') {
      return true;
    }
  }
  return false;
}

Status scan_log_by_lines(TextReader& log, const ProgressHook& progress, LogStats* stats,
                         DayTally* days) {
  ScanTally tally(stats, days);
  while (scan_line_by_pieces(log, progress, &tally)) {
  }
  apply_period(tally.period, stats);
  return log.status();
}

}  // namespace quorveld
