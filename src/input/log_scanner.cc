#include "input/log_scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "input/byte_masks.h"
#include "input/decimal.h"

namespace quorveld {
namespace {

// Everything the scanner looks for. The statistics keywords come first; each
// count starts right after its keyword.
enum Pattern : int {
  kInboundKeyword,
  kOutboundKeyword,
  kEchomailImportedKeyword,
  kNetmailImportedKeyword,
  kNetmailExportedKeyword,
  kEchomailExportedKeyword,
  kDumpedKeyword,
  kDerivMarker,
  kBeginMarker,
  kExitMarker,
  kPatternCount,
};
constexpr int kStatisticsCount = kDerivMarker;

constexpr std::array<std::string_view, kPatternCount> kPatternText = {
    " Total inbound messages processed: ",
    " Total outbound messages written: ",
    " Echomail imported: ",
    " Netmail imported: ",
    " Netmail exported: ",
    " Echomail exported: ",
    " Messages in unknown areas (dumped): ",
    " DERIV ",
    "  Begin Alexi/Mail ",
    " Exiting with errorlevel ",
};

constexpr std::array<std::int64_t LogStats::*, kStatisticsCount> kTotalOf = {
    &LogStats::inbound,          &LogStats::outbound,         &LogStats::echomail_imported,
    &LogStats::netmail_imported, &LogStats::netmail_exported, &LogStats::echomail_exported,
    &LogStats::dumped,
};

// Every pattern holds a space followed by an upper-case letter; the anchor is
// the offset of that space. Only the positions of a line where such a pair
// stands need to be compared with the patterns.
constexpr std::size_t anchor_of(std::string_view pattern) {
  std::size_t at = 0;
  while (!(pattern[at] == ' ' && pattern[at + 1] >= 'A' && pattern[at + 1] <= 'Z')) {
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
constexpr std::size_t kDerivTimeColumn = 9;
constexpr std::size_t kPlainTimeColumn = 2;

// The 7 bytes of a pattern from its anchor identify it, but for the pairs
// that start alike (" Total i..."/" Total o...", the echomail and the netmail
// pairs). They are read as a machine word with its eighth byte cleared, and a
// multiplicative hash sends each of the seven distinct words to a slot of its
// own, so one look-up rules out nearly every other place.
constexpr std::uint64_t word_of(std::string_view text, std::size_t from) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < 8 && from + i < text.size(); ++i) {
    std::size_t shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
    word |= std::uint64_t{static_cast<unsigned char>(text[from + i])} << shift;
  }
  return word;
}
constexpr std::uint64_t kSevenBytes =
    std::endian::native == std::endian::little ? 0x00FFFFFFFFFFFFFF : 0xFFFFFFFFFFFFFF00;
constexpr std::uint64_t key_of(int k) {
  return word_of(kPatternText[k], kAnchor[k]) & kSevenBytes;
}

constexpr int kSlotBits = 4;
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

// The first multiplier, in steps of the golden ratio, for which `separates`
// holds.
template <typename Test>
constexpr std::uint64_t find_multiplier(Test separates) {
  std::uint64_t multiplier = 0x9E3779B97F4A7C15;
  while (!separates(multiplier)) {
    multiplier += 0x9E3779B97F4A7C16;
  }
  return multiplier;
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

std::uint64_t load_word(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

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

std::string_view date_field(std::string_view text) {
  std::size_t comma = text.find(", ");
  return comma == kAbsent ? std::string_view() : field_at(text, comma + 2, LogStats::kDateLimit);
}

void add_count(std::string_view text, std::size_t value_start, std::int64_t& total) {
  std::size_t value_end = value_start;
  while (value_end < text.size() && text[value_end] != ' ') {
    ++value_end;
  }
  std::string_view value = field_at(text, value_start, value_end - value_start);
  total = saturating_add(total, parse_decimal_64(value));
}

std::size_t time_column_of(bool deriv) {
  return deriv ? kDerivTimeColumn : kPlainTimeColumn;
}

void take_begin(std::string_view text, std::size_t time_column, LogStats* stats) {
  std::string_view time = field_at(text, time_column, LogStats::kTimeLimit);
  if (!stats->begin_seen) {
    stats->start_time.assign(time);
    stats->start_date.assign(date_field(text));
    stats->begin_seen = true;
  }
  stats->end_time.assign(time);
  stats->end_date.assign(date_field(text));
}

void take_exit(std::string_view text, std::size_t time_column, LogStats* stats) {
  if (stats->end_date.empty()) {
    stats->end_date = stats->start_date;
  }
  stats->end_time.assign(field_at(text, time_column, LogStats::kTimeLimit));
}

// Adds one line, with its line feed if it has one, to *stats.
void scan_line(std::string_view line, LogStats* stats) {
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
    take_begin(text, time_column, stats);
    ++stats->begin_lines;
  }
  if (found.has(kExitMarker)) {
    take_exit(text, time_column, stats);
  }
  constexpr std::uint32_t kStatistics = (std::uint32_t{1} << kStatisticsCount) - 1;
  for (std::uint32_t left = found.patterns & kStatistics; left != 0; left &= left - 1) {
    int k = std::countr_zero(left);
    add_count(text, found.keyword_at[k] + kPatternText[k].size(), stats->*kTotalOf[k]);
  }
}

// The block scan. A block is a stretch of whole lines of at most 64 KiB in
// the reader's buffer. One vector pass marks its line feeds, the pairs where
// a count keyword ends or a begin or exit marker stands, and its stray
// carriage returns; the loop below visits only the pairs. A line that is one
// piece of the reader and holds no carriage return but the one before its
// line feed is examined in place; any other (a line of 256 characters or
// more, a line with a stray carriage return) is read through the reader's
// pieces and examined exactly as scan_line does, in its turn.

constexpr std::size_t kWordBytes = 64;
constexpr std::size_t kBlockLimit = 64 * 1024;
constexpr std::size_t kBlockWords = kBlockLimit / kWordBytes;

// Each count keyword is known by the 16 bytes that end with its ": ".
constexpr std::size_t kKeyBytes = 16;

constexpr std::size_t shortest_keyword() {
  std::size_t shortest = kPatternText[0].size();
  for (int k = 0; k < kStatisticsCount; ++k) {
    shortest = std::min(shortest, kPatternText[k].size());
  }
  return shortest;
}
constexpr std::size_t kShortestKeyword = shortest_keyword();
// Eighteen decimal digits always fit in 64 bits.
constexpr std::size_t kSafeDigits = 18;
static_assert(kShortestKeyword >= kKeyBytes + 2);

struct KeywordKey {
  std::uint64_t low = 0;   // the 8 bytes that end with ": "
  std::uint64_t high = 0;  // the 8 bytes before those
};

constexpr KeywordKey key_of_keyword(int k) {
  std::string_view text = kPatternText[k];
  return {word_of(text, text.size() - 8), word_of(text, text.size() - kKeyBytes)};
}

constexpr std::size_t keyword_slot(KeywordKey key, std::uint64_t multiplier) {
  return static_cast<std::size_t>(((key.low ^ key.high) * multiplier) >> (64 - kSlotBits));
}

constexpr bool separates_keywords(std::uint64_t multiplier) {
  for (int a = 0; a < kStatisticsCount; ++a) {
    for (int b = 0; b < a; ++b) {
      if (keyword_slot(key_of_keyword(a), multiplier) ==
          keyword_slot(key_of_keyword(b), multiplier)) {
        return false;
      }
    }
  }
  return true;
}

constexpr std::uint64_t kKeywordMultiplier = find_multiplier(separates_keywords);

// Where the "x" of "xi" stands in each marker.
constexpr std::size_t kBeginX = kPatternText[kBeginMarker].find("xi");
constexpr std::size_t kExitX = kPatternText[kExitMarker].find("xi");

// The first `size` bytes of a pattern as machine words, compared in place of
// memcmp: words at offsets 0, 8, 16 ..., the last moved back to end at
// `size` (or, for fewer than 8 bytes, reaching into the bytes after them,
// which the caller has already compared). Words past the pattern's end
// repeat its last word, so that a pattern is compared with the same loads
// and no branch.
template <std::size_t kWords>
struct PatternWords {
  std::array<std::uint64_t, kWords> words{};
  std::array<std::size_t, kWords> offsets{};
};

template <std::size_t kWords>
constexpr PatternWords<kWords> words_of(std::string_view pattern, std::size_t size) {
  PatternWords<kWords> result;
  for (std::size_t i = 0; i < kWords; ++i) {
    std::size_t at = size < 8 ? 0 : std::min(8 * i, size - 8);
    result.offsets[i] = at;
    result.words[i] = word_of(pattern, at);
  }
  return result;
}

template <std::size_t kWords>
bool holds_words(const char* bytes, const PatternWords<kWords>& pattern) {
  std::uint64_t differ = 0;
  for (std::size_t i = 0; i < kWords; ++i) {
    differ |= load_word(bytes + pattern.offsets[i]) ^ pattern.words[i];
  }
  return differ == 0;
}

constexpr std::size_t kMarkerWords = 4;
constexpr PatternWords<kMarkerWords> kBeginWords =
    words_of<kMarkerWords>(kPatternText[kBeginMarker], kPatternText[kBeginMarker].size());
constexpr PatternWords<kMarkerWords> kExitWords =
    words_of<kMarkerWords>(kPatternText[kExitMarker], kPatternText[kExitMarker].size());
static_assert(kPatternText[kBeginMarker].size() <= 8 * kMarkerWords &&
              kPatternText[kExitMarker].size() <= 8 * kMarkerWords);

// Everything the scan needs of a count keyword, in one place: its key, the
// part before the key as words, its length and its total.
constexpr std::size_t kHeadWords = 3;
struct KeywordSlot {
  KeywordKey key;  // never all zero for a keyword, so an empty slot matches nothing
  PatternWords<kHeadWords> head;
  std::size_t length = 0;
  int keyword = 0;
  std::int64_t LogStats::*total = nullptr;
};
constexpr std::array<KeywordSlot, std::size_t{1} << kSlotBits> make_keyword_slots() {
  std::array<KeywordSlot, std::size_t{1} << kSlotBits> slots{};
  for (int k = 0; k < kStatisticsCount; ++k) {
    KeywordSlot& slot = slots[keyword_slot(key_of_keyword(k), kKeywordMultiplier)];
    slot.key = key_of_keyword(k);
    slot.head = words_of<kHeadWords>(kPatternText[k], kPatternText[k].size() - kKeyBytes);
    slot.length = kPatternText[k].size();
    slot.keyword = k;
    slot.total = kTotalOf[k];
  }
  return slots;
}
constexpr std::array<KeywordSlot, std::size_t{1} << kSlotBits> kKeywordSlots = make_keyword_slots();
static_assert(kPatternText[kDumpedKeyword].size() - kKeyBytes <= 8 * kHeadWords);

std::uint64_t bits_from(std::size_t offset) {
  return offset >= kWordBytes ? 0 : ~std::uint64_t{0} << offset;
}

std::uint64_t bits_below(std::size_t offset) {
  return offset >= kWordBytes ? ~std::uint64_t{0} : (std::uint64_t{1} << offset) - 1;
}

std::size_t lowest(std::uint64_t bits) {
  return static_cast<std::size_t>(std::countr_zero(bits));
}

std::size_t after_highest(std::uint64_t bits) {
  return kWordBytes - static_cast<std::size_t>(std::countl_zero(bits));
}

bool ends_value(char c) {
  return c == ' ' || c == '\r' || c == '\n';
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

// A line of the block: its start and the offset of its line feed.
struct LineSpan {
  std::size_t start;
  std::size_t end;
};

class BlockScanner {
 public:
  BlockScanner(TextReader& log, LogStats* stats)
      : log_(log), stats_(stats), pass_(chosen_block_pass()) {}

  // Scans `block`, whole lines at the start of log.whole_lines(), and marks
  // it read. Returns the number of lines (pieces) it held.
  std::int64_t scan(std::string_view block);

 private:
  void visit_pairs();
  // Where the line holding byte `at` starts, and where its line feed is.
  std::size_t line_start_of(std::size_t at) const;
  std::size_t line_end_of(std::size_t at) const;
  // The first line starting at or after `from` (a line start) that must be
  // read by pieces: one with a stray carriage return, or of 256 characters
  // or more. Its start is the block's size when there is none.
  LineSpan exact_line_from(std::size_t from);
  LineSpan stray_cr_line_from(std::size_t from) const;
  LineSpan long_line_from(std::size_t from) const;
  // A pattern matched needs no check that it lies in one line: none holds a
  // line feed, and a line read by pieces is never looked at here.
  void add_count_at(std::size_t colon);
  void note_marker_at(std::size_t x);
  // True the first time `bit` is found in the line holding `at`.
  bool first_in_line(std::size_t at, std::uint32_t bit);
  void scan_by_pieces(LineSpan line);
  void take_period();

  TextReader& log_;
  LogStats* stats_;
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
  // The last answers of the two searches for exact lines, kept while they
  // lie ahead: lines are visited in order.
  LineSpan stray_cr_line_{0, 0};
  LineSpan long_line_{0, 0};
  PeriodLines period_;
  std::array<std::uint64_t, kBlockWords> line_feeds_;
  std::array<std::uint64_t, kBlockWords> pairs_;
  std::array<std::uint64_t, kBlockWords> stray_crs_;
};

std::int64_t BlockScanner::scan(std::string_view block) {
  data_ = block.data();
  size_ = block.size();
  consumed_ = 0;
  extra_pieces_ = 0;
  words_ = (size_ + kWordBytes - 1) / kWordBytes;
  // The pass reads whole steps and one byte after each: up to a step past
  // the block's end.
  static_assert(kWordBytes <= TextReader::kReadableAfterPiece);
  std::size_t line_feeds =
      pass_(data_, words_, BlockMasks{line_feeds_.data(), pairs_.data(), stray_crs_.data()});
  // The last step may reach past the block.
  std::uint64_t inside = bits_below(size_ - (words_ - 1) * kWordBytes);
  line_feeds -= static_cast<std::size_t>(std::popcount(line_feeds_[words_ - 1] & ~inside));
  line_feeds_[words_ - 1] &= inside;
  pairs_[words_ - 1] &= inside;
  stray_crs_[words_ - 1] &= inside;
  stray_cr_line_ = stray_cr_line_from(0);
  long_line_ = long_line_from(0);
  found_ = 0;
  found_line_next_ = 0;
  visit_pairs();
  take_period();
  log_.skip(size_ - consumed_);
  return static_cast<std::int64_t>(line_feeds) + extra_pieces_;
}

// Visits every pair of the block in order, and between them every line that
// must be read by pieces; the pairs inside such a line are passed over.
void BlockScanner::visit_pairs() {
  LineSpan exact = exact_line_from(0);
  std::size_t done = 0;  // every byte before this offset is scanned
  for (std::size_t word = 0; word < words_; ++word) {
    for (std::uint64_t pairs = pairs_[word]; pairs != 0; pairs &= pairs - 1) {
      std::size_t at = word * kWordBytes + lowest(pairs);
      while (exact.start <= at) {
        scan_by_pieces(exact);
        done = exact.end + 1;
        exact = exact_line_from(done);
      }
      if (at < done) {
        continue;
      }
      if (data_[at] == ':') {
        add_count_at(at);
      } else {
        note_marker_at(at);
      }
    }
  }
  while (exact.start < size_) {
    scan_by_pieces(exact);
    exact = exact_line_from(exact.end + 1);
  }
}

std::size_t BlockScanner::line_start_of(std::size_t at) const {
  std::size_t word = at / kWordBytes;
  std::uint64_t feeds = line_feeds_[word] & bits_below(at - word * kWordBytes);
  while (feeds == 0) {
    if (word == 0) {
      return 0;
    }
    feeds = line_feeds_[--word];
  }
  return word * kWordBytes + after_highest(feeds);
}

std::size_t BlockScanner::line_end_of(std::size_t at) const {
  // The block ends with a line feed, so the search ends inside it.
  std::size_t word = at / kWordBytes;
  std::uint64_t feeds = line_feeds_[word] & bits_from(at - word * kWordBytes);
  while (feeds == 0) {
    feeds = line_feeds_[++word];
  }
  return word * kWordBytes + lowest(feeds);
}

LineSpan BlockScanner::exact_line_from(std::size_t from) {
  if (stray_cr_line_.start < from) {
    stray_cr_line_ = stray_cr_line_from(from);
  }
  if (long_line_.start < from) {
    long_line_ = long_line_from(from);
  }
  return stray_cr_line_.start <= long_line_.start ? stray_cr_line_ : long_line_;
}

LineSpan BlockScanner::stray_cr_line_from(std::size_t from) const {
  if (from >= size_) {
    return LineSpan{size_, size_};
  }
  std::size_t word = from / kWordBytes;
  std::uint64_t found = stray_crs_[word] & bits_from(from - word * kWordBytes);
  while (found == 0 && ++word < words_) {
    found = stray_crs_[word];
  }
  if (found == 0) {
    return LineSpan{size_, size_};
  }
  std::size_t at = word * kWordBytes + lowest(found);
  return LineSpan{std::max(from, line_start_of(at)), line_end_of(at)};
}

// A line of 256 characters or more holds at least three whole steps without
// a line feed, so only the lines around such steps are measured.
LineSpan BlockScanner::long_line_from(std::size_t from) const {
  std::size_t word = from / kWordBytes;
  while (word + 2 < words_) {
    // A line feed in the third step rules out the three steps from here.
    if (line_feeds_[word + 2] != 0) {
      word += 3;
    } else if (line_feeds_[word + 1] != 0) {
      word += 2;
    } else if (line_feeds_[word] != 0) {
      word += 1;
    } else {
      std::size_t start = std::max(from, line_start_of(word * kWordBytes));
      std::size_t end = line_end_of(word * kWordBytes);
      if (end - start >= TextReader::kPieceLimit) {
        return LineSpan{start, end};
      }
      word = end / kWordBytes + 1;
    }
  }
  return LineSpan{size_, size_};
}

bool BlockScanner::first_in_line(std::size_t at, std::uint32_t bit) {
  if (at >= found_line_next_) {
    found_ = 0;
    found_line_next_ = line_end_of(at) + 1;
  }
  if ((found_ & bit) != 0) {
    return false;
  }
  found_ |= bit;
  return true;
}

// The ": " at `colon` ends a count keyword when the 16 bytes up to it are
// those of a keyword and so are the bytes before them.
void BlockScanner::add_count_at(std::size_t colon) {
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
  std::size_t count = 0;
  for (unsigned digit; (digit = static_cast<unsigned char>(digits[count]) - '0') < 10; ++count) {
    number = number * 10 + digit;
  }
  std::int64_t parsed = static_cast<std::int64_t>(number);
  if (count == 0 || count > kSafeDigits) {
    std::size_t value_end = value;
    while (!ends_value(data_[value_end])) {
      ++value_end;
    }
    parsed = parse_decimal_64(std::string_view(digits, value_end - value));
  }
  std::int64_t& total = stats_->*slot.total;
  total = saturating_add(total, parsed);
}

// The "xi" at `x` may be part of a begin or an exit marker. The comparison
// may read past the line, never past the reader's buffer.
void BlockScanner::note_marker_at(std::size_t x) {
  auto text = [&] {
    std::size_t start = line_start_of(x);
    std::size_t end = found_line_next_ - 1;
    std::size_t text_end = data_[end - 1] == '\r' ? end - 1 : end;
    return std::string_view(data_ + start, text_end - start);
  };
  if (x >= kBeginX && holds_words(data_ + x - kBeginX, kBeginWords) &&
      first_in_line(x, kBeginFound)) {
    ++stats_->begin_lines;
    if (!stats_->begin_seen && period_.first_begin.data() == nullptr) {
      period_.first_begin = text();
    }
    period_.last_begin = text();
  }
  if (x >= kExitX && holds_words(data_ + x - kExitX, kExitWords) && first_in_line(x, kExitFound)) {
    period_.last_exit = text();
  }
}

void BlockScanner::scan_by_pieces(LineSpan line) {
  take_period();
  log_.skip(line.start - consumed_);
  std::int64_t pieces = 0;
  std::string_view piece;
  while (log_.next(&piece)) {
    ++pieces;
    scan_line(piece, stats_);
    if (piece.back() == '\n') {
      break;
    }
  }
  // The pieces end with the line's line feed; the bytes behind it stayed.
  consumed_ = line.end + 1;
  extra_pieces_ += pieces - 1;
}

void BlockScanner::take_period() {
  auto column_of = [](std::string_view text) {
    return time_column_of(text.find(kPatternText[kDerivMarker]) != kAbsent);
  };
  if (!period_.first_begin.empty()) {
    take_begin(period_.first_begin, column_of(period_.first_begin), stats_);
  }
  if (!period_.last_begin.empty()) {
    take_begin(period_.last_begin, column_of(period_.last_begin), stats_);
  }
  // A begin line after the last exit line decides the whole end of the period.
  if (!period_.last_exit.empty() &&
      (period_.last_begin.empty() || period_.last_exit.data() >= period_.last_begin.data())) {
    take_exit(period_.last_exit, column_of(period_.last_exit), stats_);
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

// Reads one line through the reader's pieces, reporting each piece before it
// is examined. False at the end of the data.
bool scan_by_pieces(TextReader& log, const ProgressHook& progress, LogStats* stats) {
  std::string_view piece;
  while (log.next(&piece)) {
    progress(++stats->lines);
    scan_line(piece, stats);
    if (piece.back() == '\n') {
      return true;
    }
  }
  return false;
}

}  // namespace

Status scan_log(TextReader& log, const ProgressHook& progress, LogStats* stats) {
  BlockScanner scanner(log, stats);
  for (;;) {
    std::string_view lines = log.whole_lines();
    if (block_size(lines) == 0) {
      if (!scan_by_pieces(log, progress, stats)) {
        break;
      }
      continue;
    }
    while (std::size_t size = block_size(lines)) {
      stats->lines += scanner.scan(lines.substr(0, size));
      progress(stats->lines);
      lines.remove_prefix(size);
    }
  }
  return log.status();
}

}  // namespace quorveld
