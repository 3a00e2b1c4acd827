// The lines of a block of the log's block path (log_block_path.h): where
// its line feeds and stray carriage returns stand, one bit a byte as the
// vector pass marks them, and which of its lines must be read through the
// reader's pieces: one with a stray carriage return, or of 256 characters or
// more.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace quorveld {

// A block is a stretch of whole lines of at most kBlockLimit bytes, marked
// in steps of kWordBytes, one 64-bit word of each mask a step.
inline constexpr std::size_t kWordBytes = 64;
inline constexpr std::size_t kBlockLimit = 64 * 1024;
inline constexpr std::size_t kBlockWords = kBlockLimit / kWordBytes;

inline std::uint64_t bits_from(std::size_t offset) {
  return offset >= kWordBytes ? 0 : ~std::uint64_t{0} << offset;
}

inline std::uint64_t bits_below(std::size_t offset) {
  return offset >= kWordBytes ? ~std::uint64_t{0} : (std::uint64_t{1} << offset) - 1;
}

inline std::size_t lowest(std::uint64_t bits) {
  return static_cast<std::size_t>(std::countr_zero(bits));
}

inline std::size_t after_highest(std::uint64_t bits) {
  return kWordBytes - static_cast<std::size_t>(std::countl_zero(bits));
}

// A line of the block: its start and the offset of its line feed.
struct LineSpan {
  std::size_t start;
  std::size_t end;
};

class BlockLines {
 public:
  // Where the vector pass marks the block's line feeds and stray carriage
  // returns.
  std::uint64_t* line_feeds() { return line_feeds_.data(); }
  std::uint64_t* stray_crs() { return stray_crs_.data(); }

  // Takes the marks of a block of `size` bytes in `words` steps, the last of
  // which may reach past it: drops the marks beyond the block and returns
  // how many line feeds that dropped.
  std::size_t take(std::size_t size, std::size_t words);

  // Where the line holding byte `at` starts, and where its line feed is.
  std::size_t line_start_of(std::size_t at) const;
  std::size_t line_end_of(std::size_t at) const;
  // The first line starting at or after `from` (a line start) that must be
  // read by pieces. Its start is the block's size when there is none. Asked
  // for lines in order.
  LineSpan exact_line_from(std::size_t from);

 private:
  // Marks of the block's steps, one bit a step.
  static constexpr std::size_t kStepMarkWords = kBlockWords / 64;

  LineSpan stray_cr_line_from(std::size_t from) const;
  // Sets long_runs_ and stray_steps_ from line_feeds_ and stray_crs_.
  void mark_steps();
  LineSpan long_line_from(std::size_t from) const;

  std::size_t size_ = 0;
  std::size_t words_ = 0;
  // The last answers of the two searches for exact lines, kept while they
  // lie ahead: lines are visited in order.
  LineSpan stray_cr_line_{0, 0};
  LineSpan long_line_{0, 0};
  std::array<std::uint64_t, kBlockWords> line_feeds_;
  std::array<std::uint64_t, kBlockWords> stray_crs_;
  // Bit s (of the whole array) is set when steps s, s + 1 and s + 2 hold no
  // line feed.
  std::array<std::uint64_t, kStepMarkWords> long_runs_;
  // Bit s is set when step s holds a stray carriage return.
  std::array<std::uint64_t, kStepMarkWords> stray_steps_;
};

inline std::size_t BlockLines::line_start_of(std::size_t at) const {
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

inline std::size_t BlockLines::line_end_of(std::size_t at) const {
  // The block ends with a line feed, so the search ends inside it.
  std::size_t word = at / kWordBytes;
  std::uint64_t feeds = line_feeds_[word] & bits_from(at - word * kWordBytes);
  while (feeds == 0) {
    feeds = line_feeds_[++word];
  }
  return word * kWordBytes + lowest(feeds);
}

}  // namespace quorveld
