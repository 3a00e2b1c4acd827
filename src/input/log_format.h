// The mail processor's log as the scanner knows it: the patterns it looks for
// anywhere in a line (the totals' keywords from kTotals), the columns of the time,
// and the byte pairs the vector passes mark. The line path, the block path
// and every byte-mask pass take them from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "input/totals.h"

namespace quorveld {

// Everything the scanner looks for: first the keyword of each total, pattern
// k that of kTotals[k], whose count starts right after it; then the markers.
enum LogPattern : int {
  kDerivMarker = static_cast<int>(kTotals.size()),
  kBeginMarker,
  kExitMarker,
  kPatternCount,
};
inline constexpr int kStatisticsCount = kDerivMarker;

constexpr std::array<std::string_view, kPatternCount> make_pattern_texts() {
  std::array<std::string_view, kPatternCount> texts{};
  for (std::size_t k = 0; k < kTotals.size(); ++k) {
    texts[k] = kTotals[k].keyword;
  }
  texts[kDerivMarker] = " DERIV ";
  texts[kBeginMarker] = "  Begin Alexi/Mail ";
  texts[kExitMarker] = " Exiting with errorlevel ";
  return texts;
}
inline constexpr std::array<std::string_view, kPatternCount> kPatternText = make_pattern_texts();

// What a log without a begin line means for the bulletins.
inline std::string no_begin_line_text() {
  return "the log holds no begin line (\"" + std::string(kPatternText[kBeginMarker]) +
         "\"), so the bulletins show no period";
}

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
