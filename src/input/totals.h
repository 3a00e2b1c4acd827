// The seven totals, in the order of their rows on the bulletins: for each, the
// log's keyword whose count adds to it, its name for programs that read the
// totals, the label of its row and what the colour pair of that row is called.
// The scanner, the configuration's table of values, the three bulletin
// writers, the check and the preview all take them from this one list; the
// colour pair of row k is kFirstTotalText + k (input/config.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "input/log_stats.h"

namespace quorveld {

struct TotalKind {
  std::int64_t MessageCounts::*count;
  // Lower case, words joined by "_": the total's name wherever a program,
  // not a caller, reads it.
  std::string_view name;
  // Found anywhere in a line, exactly; the count stands right after it.
  std::string_view keyword;
  // What a bulletin's row shows after the total's number.
  std::string_view label;
  // What the colour pair of the row paints, in the words of the
  // configuration's table of values.
  std::string_view colour_meaning;
  // Its column in the table of days: the word above it, which neighbouring
  // totals of one kind share, and its own heading, at most six letters.
  std::string_view column_group;
  std::string_view column_heading;
};

inline constexpr auto kTotals = std::to_array<TotalKind>({
    {&LogStats::inbound, "inbound", " Total inbound messages processed: ",
     " Total Inbound Messages", "text of the inbound total", "Messages", "in"},
    {&LogStats::outbound, "outbound", " Total outbound messages written: ",
     " Total Outbound Messages", "text of the outbound total", "Messages", "out"},
    {&LogStats::echomail_imported, "echomail_imported", " Echomail imported: ",
     " Echomail Imported", "text of the echomail imported total", "Echomail", "in"},
    {&LogStats::echomail_exported, "echomail_exported", " Echomail exported: ",
     " Echomail Exported", "text of the echomail exported total", "Echomail", "out"},
    {&LogStats::netmail_imported, "netmail_imported", " Netmail imported: ", " Netmail Imported",
     "text of the netmail imported total", "Netmail", "in"},
    {&LogStats::netmail_exported, "netmail_exported", " Netmail exported: ", " Netmail Exported",
     "text of the netmail exported total", "Netmail", "out"},
    {&LogStats::dumped, "dumped", " Messages in unknown areas (dumped): ",
     " Unknown Messages Dumped", "text of the unknown messages dumped total", "", "dumped"},
});

// Every entry names a total of its own and gives every fact.
constexpr bool totals_are_complete() {
  for (std::size_t k = 0; k < kTotals.size(); ++k) {
    const TotalKind& total = kTotals[k];
    if (total.count == nullptr || total.name.empty() || total.keyword.empty() ||
        total.label.empty() || total.colour_meaning.empty() || total.column_heading.empty() ||
        total.column_heading.size() > 6) {
      return false;
    }
    for (std::size_t earlier = 0; earlier < k; ++earlier) {
      if (kTotals[earlier].count == total.count || kTotals[earlier].name == total.name) {
        return false;
      }
    }
  }
  return true;
}
static_assert(totals_are_complete());

}  // namespace quorveld
