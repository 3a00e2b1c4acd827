// The mail processor's log as the scanner knows it: the keywords it looks for
// anywhere in a line, which total each count feeds, the columns of the time,
// and the byte pairs the vector passes mark. The line path, the block path
// and every byte-mask pass take them from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/log_stats.h"

namespace quorveld {

// Everything the scanner looks for. The statistics keywords come first, in
// the order a line is tested; each count starts right after its keyword.
enum LogPattern : int {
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
inline constexpr int kStatisticsCount = kDerivMarker;

inline constexpr std::array<std::string_view, kPatternCount> kPatternText = {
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

inline constexpr std::array<std::int64_t LogStats::*, kStatisticsCount> kTotalOf = {
    &LogStats::inbound,          &LogStats::outbound,         &LogStats::echomail_imported,
    &LogStats::netmail_imported, &LogStats::netmail_exported, &LogStats::echomail_exported,
    &LogStats::dumped,
};

// The time stands at column 9 of a line holding the DERIV marker, else at
// column 2.
inline constexpr std::size_t kDerivTimeColumn = 9;
inline constexpr std::size_t kPlainTimeColumn = 2;

// The pairs of bytes the block pass marks: every count keyword ends with the
// first, and the begin and the exit marker both hold the second.
inline constexpr std::string_view kCountKeywordEnd = ": ";
inline constexpr std::string_view kMarkerPair = "xi";

// The pair every pattern holds, which the line path's mask marks: a space
// before a letter from 'A' to 'Z'.
inline constexpr char kAnchorSpace = ' ';
inline constexpr char kAnchorFirstLetter = 'A';
inline constexpr char kAnchorLastLetter = 'Z';

constexpr bool is_anchor(std::string_view pattern, std::size_t at) {
  return pattern[at] == kAnchorSpace && pattern[at + 1] >= kAnchorFirstLetter &&
         pattern[at + 1] <= kAnchorLastLetter;
}

constexpr bool every_pattern_fits_the_masks() {
  for (int k = 0; k < kPatternCount; ++k) {
    std::string_view text = kPatternText[k];
    bool anchored = false;
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
      anchored = anchored || is_anchor(text, at);
    }
    bool paired = k < kStatisticsCount ? text.ends_with(kCountKeywordEnd)
                  : k == kDerivMarker  ? true
                                       : text.find(kMarkerPair) != std::string_view::npos;
    if (!anchored || !paired) {
      return false;
    }
  }
  return true;
}
static_assert(every_pattern_fits_the_masks());

}  // namespace quorveld
