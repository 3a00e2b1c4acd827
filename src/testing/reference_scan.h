// A plain reference of the log scan, for the differential test and the
// fuzzer: the whole log in memory, carriage returns dropped, cut at the first
// Ctrl-Z, split into pieces of at most 256 characters one character at a
// time, and every keyword found with string_view::find.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "input/log_stats.h"
#include "input/totals.h"

namespace quorveld::testing_support {

// Computes a log's counts and period the slow way, and says in words where two results differ.
// reference_scan walks the pieces from reference_pieces in log order, reads time, date and keyword
// values from each piece on its own, and gathers them in a Reference, with reference_count and
// clamp_add keeping the totals within 64 bits. same_stats then compares two such results. Order
// matters: the first begin line fixes the start of the period, and later lines move its end.
inline std::vector<std::string> reference_pieces(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == '\x1A') {
      break;
    }
    if (c != '\r') {
      text.push_back(c);
    }
  }
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    piece.push_back(c);
    // The size is tested after the push, so a line end counts towards the 256: 255 characters and
    // a line end make one piece, while 256 and a line end make two, the second holding the line
    // end alone.
    if (c == '\n' || piece.size() == 256) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) {
    pieces.push_back(piece);
  }
  return pieces;
}

// Skips white space, takes one optional sign and stops at the first character that is no digit:
// "12x" gives 12, "-7" gives -7, and text without digits gives 0. Values out of range become the
// nearest 64-bit limit.
inline std::int64_t reference_count(std::string_view value) {
  std::size_t at = 0;
  while (at < value.size() &&
         std::string_view(" \t\n\v\f\r").find(value[at]) != std::string_view::npos) {
    ++at;
  }
  bool negative = at < value.size() && value[at] == '-';
  if (at < value.size() && (value[at] == '-' || value[at] == '+')) {
    ++at;
  }
  // Wide enough for any count of the generated logs.
  __int128 number = 0;
  for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at) {
    number = number * 10 + (value[at] - '0');
    if (number > std::numeric_limits<std::int64_t>::max()) {
      // Holding at one above the maximum keeps a long run of digits from overflowing, yet lets a
      // negative number reach the minimum, whose magnitude is one more than the maximum's.
      number = static_cast<__int128>(std::numeric_limits<std::int64_t>::max()) + 1;
    }
  }
  number = negative ? -number : number;
  number = std::min<__int128>(number, std::numeric_limits<std::int64_t>::max());
  number = std::max<__int128>(number, std::numeric_limits<std::int64_t>::min());
  return static_cast<std::int64_t>(number);
}

// A total at either limit stays there, whatever is added; so does one that a
// count at the limit takes there.
inline bool stuck_at_a_limit(std::int64_t value) {
  return value == std::numeric_limits<std::int64_t>::max() ||
         value == std::numeric_limits<std::int64_t>::min();
}

inline std::int64_t clamp_add(std::int64_t a, std::int64_t b) {
  if (stuck_at_a_limit(a) || stuck_at_a_limit(b)) {
    return stuck_at_a_limit(a) ? a : b;
  }
  __int128 sum = static_cast<__int128>(a) + b;
  sum = std::min<__int128>(sum, std::numeric_limits<std::int64_t>::max());
  sum = std::max<__int128>(sum, std::numeric_limits<std::int64_t>::min());
  return static_cast<std::int64_t>(sum);
}

// The keywords of the counts, each with the count it adds to, spelled out
// here rather than taken from the scanner's own table; in the order of the
// bulletins' rows.
inline constexpr std::pair<std::string_view, std::int64_t MessageCounts::*> kReferenceKeywords[] = {
    {" Total inbound messages processed: ", &MessageCounts::inbound},
    {" Total outbound messages written: ", &MessageCounts::outbound},
    {" Echomail imported: ", &MessageCounts::echomail_imported},
    {" Echomail exported: ", &MessageCounts::echomail_exported},
    {" Netmail imported: ", &MessageCounts::netmail_imported},
    {" Netmail exported: ", &MessageCounts::netmail_exported},
    {" Messages in unknown areas (dumped): ", &MessageCounts::dumped},
};

struct Reference {
  LogStats stats;
  std::int64_t lines = 0;
};

inline Reference reference_scan(const std::string& bytes) {
  Reference ref;
  LogStats& s = ref.stats;
  for (const std::string& piece : reference_pieces(bytes)) {
    ++ref.lines;
    ++s.lines;
    std::string_view text = piece;
    if (!text.empty() && text.back() == '\n') {
      text.remove_suffix(1);
    }
    if (text.empty()) {
      continue;
    }
    // The time in "+ DERIV  12:00:00" starts at offset 9, in "+ 03:15:02" at offset 2. A line too
    // short for it gives an empty time, since substr throws when started past the end.
    std::size_t column = text.find(" DERIV ") != std::string_view::npos ? 9 : 2;
    std::string time = column < text.size() ? std::string(text.substr(column, 8)) : "";
    std::size_t comma = text.find(", ");
    std::string date =
        comma == std::string_view::npos ? "" : std::string(text.substr(comma + 2, 7));
    if (text.find("  Begin Alexi/Mail ") != std::string_view::npos) {
      ++s.begin_lines;
      if (!s.begin_seen) {
        s.start_time = time;
        s.start_date = date;
        s.begin_seen = true;
      }
      s.end_time = time;
      s.end_date = date;
    }
    if (text.find(" Exiting with errorlevel ") != std::string_view::npos) {
      // A later begin line without a comma empties the end date, so the exit line falls back on
      // the start date.
      if (s.end_date.empty()) {
        s.end_date = s.start_date;
      }
      s.end_time = time;
    }
    for (const auto& [keyword, total] : kReferenceKeywords) {
      std::size_t at = text.find(keyword);
      if (at != std::string_view::npos) {
        std::string_view value = text.substr(at + keyword.size());
        // The keyword itself ends in a space, so a second space right after it leaves an empty
        // value, which counts as 0.
        value = value.substr(0, value.find(' '));
        s.*total = clamp_add(s.*total, reference_count(value));
      }
    }
  }
  return ref;
}

// Empty when both scans found the same, else what differs.
inline std::string same_stats(const Reference& fast, const Reference& slow) {
  const LogStats& a = fast.stats;
  const LogStats& b = slow.stats;
  bool same_totals = true;
  for (const TotalKind& total : kTotals) {
    same_totals = same_totals && a.*total.count == b.*total.count;
  }
  if (fast.lines == slow.lines && same_totals && a.start_date == b.start_date &&
      a.start_time == b.start_time && a.end_date == b.end_date && a.end_time == b.end_time &&
      a.begin_seen == b.begin_seen && a.lines == b.lines && a.begin_lines == b.begin_lines) {
    return "";
  }
  auto both = [](std::string_view name, auto x, auto y) {
    return std::string(name) + " " + std::to_string(x) + " vs " + std::to_string(y) + ", ";
  };
  // Equal fields are listed too, so one mismatch shows both results whole.
  std::string text = both("lines", fast.lines, slow.lines) +
                     both("counted lines", a.lines, b.lines) +
                     both("begin lines", a.begin_lines, b.begin_lines);
  for (const TotalKind& total : kTotals) {
    text += both(total.name, a.*total.count, b.*total.count);
  }
  return text + "period [" + a.start_date + "|" + a.start_time + "|" + a.end_date + "|" +
         a.end_time + "] vs [" + b.start_date + "|" + b.start_time + "|" + b.end_date + "|" +
         b.end_time + "]";
}

}  // namespace quorveld::testing_support
