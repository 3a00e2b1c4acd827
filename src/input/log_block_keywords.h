// How the block path knows a count keyword, a begin marker or an exit marker
// from the bytes around a pair its vector pass marked: a hashed look-up of
// the 16 bytes that end a count keyword, and comparisons in machine words.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/log_format.h"
#include "input/log_stats.h"
#include "input/log_words.h"

namespace quorveld {

// Each count keyword is known by the 16 bytes that end with its ": ".
inline constexpr std::size_t kKeyBytes = 16;

constexpr std::size_t shortest_keyword() {
  std::size_t shortest = kPatternText[0].size();
  for (int k = 0; k < kStatisticsCount; ++k) {
    shortest = std::min(shortest, kPatternText[k].size());
  }
  return shortest;
}
inline constexpr std::size_t kShortestKeyword = shortest_keyword();
// Eighteen decimal digits always fit in 64 bits.
inline constexpr std::size_t kSafeDigits = 18;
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

inline constexpr std::uint64_t kKeywordMultiplier = find_multiplier(separates_keywords);

// Where the marker pair stands in each marker.
inline constexpr std::size_t kBeginX = kPatternText[kBeginMarker].find(kMarkerPair);
inline constexpr std::size_t kExitX = kPatternText[kExitMarker].find(kMarkerPair);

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
inline bool holds_words(const char* bytes, const PatternWords<kWords>& pattern) {
  std::uint64_t differ = 0;
  for (std::size_t i = 0; i < kWords; ++i) {
    differ |= load_word(bytes + pattern.offsets[i]) ^ pattern.words[i];
  }
  return differ == 0;
}

inline constexpr std::size_t kMarkerWords = 4;
inline constexpr PatternWords<kMarkerWords> kBeginWords =
    words_of<kMarkerWords>(kPatternText[kBeginMarker], kPatternText[kBeginMarker].size());
inline constexpr PatternWords<kMarkerWords> kExitWords =
    words_of<kMarkerWords>(kPatternText[kExitMarker], kPatternText[kExitMarker].size());
static_assert(kPatternText[kBeginMarker].size() <= 8 * kMarkerWords &&
              kPatternText[kExitMarker].size() <= 8 * kMarkerWords);

// Everything the scan needs of a count keyword, in one place: its key, the
// part before the key as words, its length and its total.
inline constexpr std::size_t kHeadWords = 3;
struct KeywordSlot {
  KeywordKey key;  // never all zero for a keyword, so an empty slot matches nothing
  PatternWords<kHeadWords> head;
  std::size_t length = 0;
  int keyword = 0;
  std::int64_t MessageCounts::*total = nullptr;
};
constexpr std::array<KeywordSlot, std::size_t{1} << kSlotBits> make_keyword_slots() {
  std::array<KeywordSlot, std::size_t{1} << kSlotBits> slots{};
  for (int k = 0; k < kStatisticsCount; ++k) {
    KeywordSlot& slot = slots[keyword_slot(key_of_keyword(k), kKeywordMultiplier)];
    slot.key = key_of_keyword(k);
    slot.head = words_of<kHeadWords>(kPatternText[k], kPatternText[k].size() - kKeyBytes);
    slot.length = kPatternText[k].size();
    slot.keyword = k;
    slot.total = kTotals[k].count;
  }
  return slots;
}
inline constexpr std::array<KeywordSlot, std::size_t{1} << kSlotBits> kKeywordSlots =
    make_keyword_slots();
constexpr bool every_keyword_head_fits() {
  for (int k = 0; k < kStatisticsCount; ++k) {
    if (kPatternText[k].size() - kKeyBytes > 8 * kHeadWords) {
      return false;
    }
  }
  return true;
}
static_assert(every_keyword_head_fits());

}  // namespace quorveld
