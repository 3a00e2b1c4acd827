#include "input/log_scanner.h"

#include <array>

#include "input/decimal.h"

namespace quorveld {
namespace {

// Everything the scanner looks for. The statistics keywords come first, in
// the order each line is tested; each count starts right after its keyword.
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

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

// Where each pattern first occurs in `text`, or kAbsent.
using Occurrences = std::array<std::size_t, kPatternCount>;

void match_at(std::string_view text, std::size_t space, Occurrences& first) {
  for (int k = 0; k < kPatternCount; ++k) {
    std::string_view pattern = kPatternText[k];
    if (first[k] != kAbsent || pattern[kAnchor[k] + 1] != text[space + 1] ||
        space < kAnchor[k]) {
      continue;
    }
    std::size_t start = space - kAnchor[k];
    if (text.substr(start, pattern.size()) == pattern) {
      first[k] = start;
    }
  }
}

Occurrences find_patterns(std::string_view text) {
  Occurrences first;
  first.fill(kAbsent);
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == ' ' && is_upper(text[i + 1])) {
      match_at(text, i, first);
    }
  }
  return first;
}

// Up to `limit` characters from `column`, fewer when the text ends sooner.
std::string_view field_at(std::string_view text, std::size_t column, std::size_t limit) {
  return column < text.size() ? text.substr(column, limit) : std::string_view();
}

std::string_view date_field(std::string_view text) {
  std::size_t comma = text.find(", ");
  return comma == kAbsent ? std::string_view() : field_at(text, comma + 2, LogStats::kDateLimit);
}

void add_count(std::string_view text, std::size_t value_start, std::int64_t& total) {
  std::string_view value = field_at(text, value_start, kAbsent);
  value = value.substr(0, value.find(' '));
  total = saturating_add(total, parse_decimal_64(value));
}

}  // namespace

void scan_line(std::string_view line, LogStats* stats) {
  std::string_view text = line;
  if (!text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
  }
  if (text.empty()) {
    return;
  }
  Occurrences first = find_patterns(text);
  std::size_t time_column = first[kDerivMarker] != kAbsent ? kDerivTimeColumn : kPlainTimeColumn;
  std::string_view time = field_at(text, time_column, LogStats::kTimeLimit);
  if (first[kBeginMarker] != kAbsent) {
    if (!stats->begin_seen) {
      stats->start_time.assign(time);
      stats->start_date.assign(date_field(text));
      stats->begin_seen = true;
    }
    stats->end_time.assign(time);
    stats->end_date.assign(date_field(text));
  }
  if (first[kExitMarker] != kAbsent) {
    if (stats->end_date.empty()) {
      stats->end_date = stats->start_date;
    }
    stats->end_time.assign(time);
  }
  for (int k = 0; k < kStatisticsCount; ++k) {
    if (first[k] != kAbsent) {
      add_count(text, first[k] + kPatternText[k].size(), stats->*kTotalOf[k]);
    }
  }
}

Status scan_log(TextReader& log, const ProgressHook& progress, LogStats* stats) {
  std::int64_t line_number = 0;
  std::string_view line;
  while (log.next(&line)) {
    progress(++line_number);
    scan_line(line, stats);
  }
  return log.status();
}

}  // namespace quorveld
