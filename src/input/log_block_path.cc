#include "input/log_block_path.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "input/byte_masks.h"
#include "input/ctrl_z.h"
#include "input/decimal.h"
#include "input/log_block_keywords.h"
#include "input/log_block_lines.h"
#include "input/log_format.h"
#include "input/log_line_path.h"
#include "input/log_words.h"

namespace quorveld {
namespace {

// The block scan. A block is a stretch of whole lines of at most 64 KiB in
// the reader's buffer. One vector pass marks its line feeds, the pairs where
// a count keyword ends or a begin or exit marker stands, and its stray
// carriage returns; the loop below visits only the pairs. A line that is one
// piece of the reader and holds no carriage return but the one before its
// line feed is examined in place; any other (a line of 256 characters or
// more, a line with a stray carriage return, which BlockLines finds) is read
// through the reader's pieces and examined exactly as scan_line does, in its
// turn.

bool ends_value(char c) {
  return c == ' ' || c == '\r' || c == '\n';
}

// The count at `digits` when it has 1 to 7 digits, the usual case, read in
// one machine word without a branch per digit: returns the number of digits
// and sets *number. Returns 0 when no digit comes first, and kNoShortCount
// for 8 digits or more, or on a processor that stores words the other way
// round.
constexpr std::size_t kNoShortCount = std::numeric_limits<std::size_t>::max();
std::size_t short_count(const char* digits, std::uint64_t* number) {
  if constexpr (std::endian::native != std::endian::little) {
    return kNoShortCount;
  }
  constexpr std::uint64_t kEach = 0x0101010101010101;
  // Digits become 0 to 9; a byte of 10 or more gets its top bit set.
  std::uint64_t values = load_word(digits) ^ (kEach * '0');
  std::uint64_t others =
      (((values & (kEach * 0x7F)) + kEach * (0x80 - 10)) | values) & (kEach * 0x80);
  if (others == 0) {
    return kNoShortCount;
  }
  std::size_t count = static_cast<std::size_t>(std::countr_zero(others)) / 8;
  if (count == 0) {
    return 0;
  }
  // The first digit is the lowest byte: shifted up, the digits get leading
  // zeros and the bytes after them drop out. Then pairs, fours and eights of
  // digits are put together.
  values <<= 8 * (8 - count);
  values = (values * 10 + (values >> 8)) & 0x00FF00FF00FF00FF;
  values = (values * 100 + (values >> 16)) & 0x0000FFFF0000FFFF;
  *number = (values * 10000 + (values >> 32)) & 0xFFFFFFFF;
  return count;
}

// The begin and exit lines of a stretch of lines examined in place. Only the
// first begin line (while none has been seen), the last begin line and the
// last exit line at or after it decide the period, so the period is taken
// from them once, at the end of the stretch.
struct PeriodLines {
  std::string_view first_begin;
  std::string_view last_begin;
  std::string_view last_exit;
};

// Bits of a line's `found` beyond the statistics keywords: the line is a
// begin line, an exit line.
constexpr std::uint32_t kBeginFound = std::uint32_t{1} << kBeginMarker;
constexpr std::uint32_t kExitFound = std::uint32_t{1} << kExitMarker;

// With kTellsDays, every begin line, exit line and count is told to the
// tally's days too; a scan without them pays nothing for that.
template <bool kTellsDays>
class BlockScanner {
 public:
  BlockScanner(TextReader& log, ScanTally* tally)
      : log_(log), tally_(tally), days_(tally->days), pass_(chosen_block_pass()) {}

  // Scans `block`, whole lines at the start of log.unsearched_whole_lines(),
  // and marks it read. Returns the number of lines (pieces) it held. A block
  // that holds a Ctrl-Z is not scanned: the data ends at the Ctrl-Z, and the
  // lines before it are taken again from the reader. Then it returns 0.
  std::int64_t scan(std::string_view block);

 private:
  void visit_pairs();
  // A pattern matched needs no check that it lies in one line: none holds a
  // line feed, and a line read by pieces is never looked at here.
  void add_count_at(std::size_t colon);
  void note_marker_at(std::size_t x);
  // True the first time `bit` is found in the line holding `at`.
  bool first_in_line(std::size_t at, std::uint32_t bit);
  void scan_by_pieces(LineSpan line);
  void take_period();
  // Tells days_ what the line last visited holds, in the line path's order.
  void tell_line();
  void take_back_counts();

  TextReader& log_;
  ScanTally* tally_;
  DayTally* days_;
  BlockPass pass_;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t words_ = 0;
  std::size_t consumed_ = 0;       // bytes of the block handed past in the reader
  std::int64_t extra_pieces_ = 0;  // pieces beyond one for each line feed
  // What the line before found_line_next_ has shown so far: keywords by
  // their number, kBeginFound, kExitFound.
  std::uint32_t found_ = 0;
  std::size_t found_line_next_ = 0;
  PeriodLines period_;
  // With days_: what the line being visited holds. Its pairs come in the
  // order they stand in the line, but a line's begin comes before its
  // counts: a count goes straight to the current day only while no begin
  // line has been seen in its line, and is taken back from that day should
  // one come after it; the begin, the exit and the counts after a begin
  // are told once the visit leaves the line.
  struct LineEvents {
    std::string_view text;
    bool begin = false;
    bool exit = false;
    std::uint32_t counts = 0;  // one bit for each keyword, by its number
    std::uint32_t added = 0;   // of those, the ones added to sink_ already
    std::array<std::int64_t, kStatisticsCount> values;
    std::array<std::int64_t, kStatisticsCount> before;  // sink_'s totals before them
  };
  LineEvents line_;
  // Where the current day's counts go, or null where days_ takes them one
  // by one (DayTally::counts_sink()).
  MessageCounts* sink_ = nullptr;
  BlockLines lines_;
  std::array<std::uint64_t, kBlockWords> pairs_;
};

template <bool kTellsDays>
std::int64_t BlockScanner<kTellsDays>::scan(std::string_view block) {
  data_ = block.data();
  size_ = block.size();
  consumed_ = 0;
  extra_pieces_ = 0;
  if constexpr (kTellsDays) {
    // A line too long for a block may have begun a day since the last one.
    sink_ = days_->counts_sink();
  }
  words_ = (size_ + kWordBytes - 1) / kWordBytes;
  // The pass reads whole steps and one byte after each: up to a step past
  // the block's end.
  static_assert(kWordBytes <= TextReader::kReadableAfterPiece);
  bool holds_ctrl_z = false;
  std::size_t line_feeds =
      pass_(data_, words_,
            BlockMasks{lines_.line_feeds(), pairs_.data(), lines_.stray_crs(), &holds_ctrl_z});
  // The pass may have met a Ctrl-Z past the block, which is no matter here.
  if (holds_ctrl_z) {
    if (const void* ctrl_z = std::memchr(data_, kCtrlZ, size_)) {
      log_.end_data_at(static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - data_));
      return 0;
    }
  }
  log_.ctrl_z_free(size_);
  // The last step may reach past the block.
  pairs_[words_ - 1] &= bits_below(size_ - (words_ - 1) * kWordBytes);
  line_feeds -= lines_.take(size_, words_);
  found_ = 0;
  found_line_next_ = 0;
  visit_pairs();
  take_period();
  log_.skip(size_ - consumed_);
  return static_cast<std::int64_t>(line_feeds) + extra_pieces_;
}

// Visits every pair of the block in order, and between them every line that
// must be read by pieces; the pairs inside such a line are passed over.
template <bool kTellsDays>
void BlockScanner<kTellsDays>::visit_pairs() {
  static_assert(kShortestKeyword > kCountKeywordEnd.size() && kBeginX > 0 && kExitX > 0);
  LineSpan exact = lines_.exact_line_from(0);
  std::size_t done = 0;  // every byte before this offset is scanned
  for (std::size_t word = 0; word < words_; ++word) {
    for (std::uint64_t pairs = pairs_[word]; pairs != 0; pairs &= pairs - 1) {
      std::size_t at = word * kWordBytes + lowest(pairs);
      // A line read by pieces is handed over before any pair in it is looked
      // at in place. A pair at its very first byte would do no harm there
      // either: every keyword and marker has bytes before its pair in its
      // line (the assertion above), and a look that finds none changes
      // nothing.
      while (exact.start <= at) {
        scan_by_pieces(exact);
        done = exact.end + 1;
        exact = lines_.exact_line_from(done);
      }
      if (at < done) {
        continue;
      }
      if (data_[at] == kCountKeywordEnd[0]) {
        add_count_at(at);
      } else {
        note_marker_at(at);
      }
    }
  }
  if constexpr (kTellsDays) {
    tell_line();
  }
  while (exact.start < size_) {
    scan_by_pieces(exact);
    exact = lines_.exact_line_from(exact.end + 1);
  }
}

template <bool kTellsDays>
bool BlockScanner<kTellsDays>::first_in_line(std::size_t at, std::uint32_t bit) {
  if (at >= found_line_next_) {
    if constexpr (kTellsDays) {
      if (line_.begin || line_.exit || line_.counts != line_.added) {
        tell_line();
      } else {
        line_.counts = 0;
        line_.added = 0;
      }
    }
    found_ = 0;
    found_line_next_ = lines_.line_end_of(at) + 1;
  }
  if ((found_ & bit) != 0) {
    return false;
  }
  found_ |= bit;
  return true;
}

// The ": " at `colon` ends a count keyword when the 16 bytes up to it are
// those of a keyword and so are the bytes before them.
template <bool kTellsDays>
void BlockScanner<kTellsDays>::add_count_at(std::size_t colon) {
  std::size_t value = colon + 2;
  if (value < kShortestKeyword) {
    return;
  }
  KeywordKey key{load_word(data_ + value - 8), load_word(data_ + value - kKeyBytes)};
  const KeywordSlot& slot = kKeywordSlots[keyword_slot(key, kKeywordMultiplier)];
  if (slot.key.low != key.low || slot.key.high != key.high || value < slot.length ||
      !holds_words(data_ + value - slot.length, slot.head) ||
      !first_in_line(colon, std::uint32_t{1} << slot.keyword)) {
    return;
  }
  // A count of up to 18 digits is taken here (the digits of a longer one
  // wrap, unsigned, and are not used); a sign, white space or a longer count
  // goes the general way. In such a line a carriage return stands only
  // before the line feed, so a value ends at a space, a carriage return or
  // the line feed, and the digits end before the line feed.
  const char* digits = data_ + value;
  std::uint64_t number = 0;
  std::size_t count = short_count(digits, &number);
  if (count == kNoShortCount) {
    count = 0;
    for (unsigned digit; (digit = static_cast<unsigned char>(digits[count]) - '0') < 10; ++count) {
      number = number * 10 + digit;
    }
  }
  std::int64_t parsed = static_cast<std::int64_t>(number);
  if (count == 0 || count > kSafeDigits) {
    std::size_t value_end = value;
    while (!ends_value(data_[value_end])) {
      ++value_end;
    }
    parsed = parse_decimal_64(std::string_view(digits, value_end - value));
    tally_->negative_count = tally_->negative_count || parsed < 0;
  }
  std::int64_t& total = tally_->stats->*slot.total;
  total = saturating_add(total, parsed);
  if constexpr (kTellsDays) {
    auto k = static_cast<std::size_t>(slot.keyword);
    std::uint32_t bit = std::uint32_t{1} << k;
    line_.counts |= bit;
    line_.values[k] = parsed;
    if (sink_ != nullptr && !line_.begin) {
      std::int64_t& day_total = sink_->*slot.total;
      line_.before[k] = day_total;
      day_total = saturating_add(day_total, parsed);
      line_.added |= bit;
    }
  }
}

// The "xi" at `x` may be part of a begin or an exit marker. The comparison
// may read past the line, never past the reader's buffer.
template <bool kTellsDays>
void BlockScanner<kTellsDays>::note_marker_at(std::size_t x) {
  auto text = [&] {
    std::size_t start = lines_.line_start_of(x);
    std::size_t end = found_line_next_ - 1;
    std::size_t text_end = data_[end - 1] == '\r' ? end - 1 : end;
    return std::string_view(data_ + start, text_end - start);
  };
  if (x >= kBeginX && holds_words(data_ + x - kBeginX, kBeginWords) &&
      first_in_line(x, kBeginFound)) {
    ++tally_->stats->begin_lines;
    if (!tally_->period.begin && period_.first_begin.data() == nullptr) {
      period_.first_begin = text();
    }
    period_.last_begin = text();
    if constexpr (kTellsDays) {
      take_back_counts();
      line_.begin = true;
      line_.text = period_.last_begin;
    }
  }
  if (x >= kExitX && holds_words(data_ + x - kExitX, kExitWords) && first_in_line(x, kExitFound)) {
    period_.last_exit = text();
    if constexpr (kTellsDays) {
      line_.exit = true;
      line_.text = period_.last_exit;
    }
  }
}

// The counts of the line that went to the current day before a begin line
// in the same line: they belong to the day it begins.
template <bool kTellsDays>
void BlockScanner<kTellsDays>::take_back_counts() {
  for (std::uint32_t left = line_.added; left != 0; left &= left - 1) {
    auto k = static_cast<std::size_t>(std::countr_zero(left));
    sink_->*kTotals[k].count = line_.before[k];
  }
  line_.added = 0;
}

template <bool kTellsDays>
void BlockScanner<kTellsDays>::tell_line() {
  if (line_.begin || line_.exit) {
    std::size_t column = time_column_of(holds_deriv_marker(line_.text));
    if (line_.begin) {
      days_->begin(date_field(line_.text), time_field(line_.text, column));
      sink_ = days_->counts_sink();
    }
    if (line_.exit) {
      days_->exit(time_field(line_.text, column));
    }
    line_.begin = false;
    line_.exit = false;
  }
  for (std::uint32_t left = line_.counts & ~line_.added; left != 0; left &= left - 1) {
    auto k = static_cast<std::size_t>(std::countr_zero(left));
    if (sink_ != nullptr) {
      std::int64_t& count = sink_->*kTotals[k].count;
      count = saturating_add(count, line_.values[k]);
    } else {
      days_->count(kTotals[k].count, line_.values[k]);
    }
  }
  line_.counts = 0;
  line_.added = 0;
}

template <bool kTellsDays>
void BlockScanner<kTellsDays>::scan_by_pieces(LineSpan line) {
  take_period();
  if constexpr (kTellsDays) {
    tell_line();
  }
  log_.skip(line.start - consumed_);
  std::int64_t pieces = 0;
  std::string_view piece;
  while (log_.next(&piece)) {
    ++pieces;
    scan_line(piece, tally_);
    if (piece.back() == '\n') {
      break;
    }
  }
  // The pieces end with the line's line feed; the bytes behind it stayed.
  consumed_ = line.end + 1;
  extra_pieces_ += pieces - 1;
  if constexpr (kTellsDays) {
    sink_ = days_->counts_sink();
  }
}

template <bool kTellsDays>
void BlockScanner<kTellsDays>::take_period() {
  auto column_of = [](std::string_view text) { return time_column_of(holds_deriv_marker(text)); };
  if (!period_.first_begin.empty()) {
    tally_->period.note_begin(period_.first_begin, column_of(period_.first_begin));
  }
  if (!period_.last_begin.empty()) {
    tally_->period.note_begin(period_.last_begin, column_of(period_.last_begin));
  }
  // A begin line after the last exit line decides the whole end of the period.
  if (!period_.last_exit.empty() &&
      (period_.last_begin.empty() || period_.last_exit.data() >= period_.last_begin.data())) {
    tally_->period.note_exit(period_.last_exit, column_of(period_.last_exit));
  }
  period_ = PeriodLines();
}

// The size of the block at the start of `lines`: whole lines, at most
// kBlockLimit bytes; 0 when the first line is longer than that.
std::size_t block_size(std::string_view lines) {
  std::size_t size = std::min(lines.size(), kBlockLimit);
  while (size > 0 && lines[size - 1] != '\n') {
    --size;
  }
  return size;
}

template <bool kTellsDays>
Status scan_blocks_telling(TextReader& log, const ProgressHook& progress, ScanTally* tally) {
  BlockScanner<kTellsDays> scanner(log, tally);
  LogStats* stats = tally->stats;
  for (;;) {
    // Taken again for every block: a Ctrl-Z found in the block pass or by
    // the pieces ends the data sooner.
    std::string_view lines = log.unsearched_whole_lines();
    std::size_t size = block_size(lines);
    if (size == 0) {
      if (!scan_line_by_pieces(log, progress, tally)) {
        break;
      }
      continue;
    }
    if (std::int64_t lines_of_block = scanner.scan(lines.substr(0, size))) {
      stats->lines += lines_of_block;
      progress(stats->lines);
    }
  }
  return log.status();
}

}  // namespace

Status scan_blocks(TextReader& log, const ProgressHook& progress, ScanTally* tally) {
  return tally->days != nullptr ? scan_blocks_telling<true>(log, progress, tally)
                                : scan_blocks_telling<false>(log, progress, tally);
}

}  // namespace quorveld
