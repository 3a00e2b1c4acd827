// Bytes of the log read as machine words, for the scanner's hashed look-ups
// of its keywords (log_line_path.cc, log_block_path.cc).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorveld {

// The 8 bytes of `text` from `from` as a word, as load_word would read them;
// bytes past the text's end are zero.
constexpr std::uint64_t word_of(std::string_view text, std::size_t from) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < 8 && from + i < text.size(); ++i) {
    std::size_t shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
    word |= std::uint64_t{static_cast<unsigned char>(text[from + i])} << shift;
  }
  return word;
}

inline std::uint64_t load_word(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The look-up tables have 16 slots.
inline constexpr int kSlotBits = 4;

// The first multiplier, in steps of the golden ratio, for which
// `separates(multiplier)` holds.
template <typename Test>
constexpr std::uint64_t find_multiplier(Test separates) {
  std::uint64_t multiplier = 0x9E3779B97F4A7C15;
  while (!separates(multiplier)) {
    multiplier += 0x9E3779B97F4A7C16;
  }
  return multiplier;
}

}  // namespace quorveld
