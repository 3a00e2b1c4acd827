// The lines of a block of the log's block path (log_block_lines.h).
#include "input/log_block_lines.h"

#include <algorithm>

#include "input/text_file.h"

namespace quorveld {

std::size_t BlockLines::take(std::size_t size, std::size_t words) {
  size_ = size;
  words_ = words;
  std::uint64_t inside = bits_below(size_ - (words_ - 1) * kWordBytes);
  std::size_t dropped = static_cast<std::size_t>(std::popcount(line_feeds_[words_ - 1] & ~inside));
  line_feeds_[words_ - 1] &= inside;
  stray_crs_[words_ - 1] &= inside;
  mark_steps();
  stray_cr_line_ = stray_cr_line_from(0);
  long_line_ = long_line_from(0);
  return dropped;
}

LineSpan BlockLines::exact_line_from(std::size_t from) {
  if (stray_cr_line_.start < from) {
    stray_cr_line_ = stray_cr_line_from(from);
  }
  if (long_line_.start < from) {
    long_line_ = long_line_from(from);
  }
  return stray_cr_line_.start <= long_line_.start ? stray_cr_line_ : long_line_;
}

LineSpan BlockLines::stray_cr_line_from(std::size_t from) const {
  if (from >= size_) {
    return LineSpan{size_, size_};
  }
  std::size_t word = from / kWordBytes;
  std::uint64_t found = stray_crs_[word] & bits_from(from - word * kWordBytes);
  if (found == 0) {
    // The next step that holds one, from the marks of the steps.
    std::size_t i = (word + 1) / 64;
    std::uint64_t steps = i < kStepMarkWords ? stray_steps_[i] & bits_from((word + 1) % 64) : 0;
    while (steps == 0 && ++i < kStepMarkWords) {
      steps = stray_steps_[i];
    }
    if (steps == 0) {
      return LineSpan{size_, size_};
    }
    word = i * 64 + lowest(steps);
    found = stray_crs_[word];
  }
  std::size_t at = word * kWordBytes + lowest(found);
  return LineSpan{std::max(from, line_start_of(at)), line_end_of(at)};
}

// A line of 256 characters or more holds at least three whole steps without
// a line feed, so only the lines around such steps are measured. The steps
// are marked without a branch, so the lines that are nearly long (a busy
// board's chatter) cost no mispredicted jumps.
void BlockLines::mark_steps() {
  std::array<std::uint64_t, kStepMarkWords + 1> no_line_feed{};
  stray_steps_.fill(0);
  // 64 steps at a time, gathered in registers.
  for (std::size_t i = 0; i * 64 < words_; ++i) {
    std::size_t steps = std::min<std::size_t>(64, words_ - i * 64);
    const std::uint64_t* feeds = line_feeds_.data() + i * 64;
    const std::uint64_t* strays = stray_crs_.data() + i * 64;
    std::uint64_t without_feed = 0;
    std::uint64_t with_stray = 0;
    for (std::size_t step = 0; step < steps; ++step) {
      without_feed |= std::uint64_t{feeds[step] == 0} << step;
      with_stray |= std::uint64_t{strays[step] != 0} << step;
    }
    no_line_feed[i] = without_feed;
    stray_steps_[i] = with_stray;
  }
  for (std::size_t i = 0; i < kStepMarkWords; ++i) {
    std::uint64_t here = no_line_feed[i];
    std::uint64_t next = no_line_feed[i + 1];
    long_runs_[i] = here & (here >> 1 | next << 63) & (here >> 2 | next << 62);
  }
}

LineSpan BlockLines::long_line_from(std::size_t from) const {
  std::size_t word = from / kWordBytes;
  while (word < words_) {
    std::size_t i = word / 64;
    std::uint64_t runs = long_runs_[i] & bits_from(word % 64);
    while (runs == 0 && ++i < kStepMarkWords) {
      runs = long_runs_[i];
    }
    if (runs == 0) {
      break;
    }
    word = i * 64 + lowest(runs);
    std::size_t start = std::max(from, line_start_of(word * kWordBytes));
    std::size_t end = line_end_of(word * kWordBytes);
    if (end - start >= TextReader::kPieceLimit) {
      return LineSpan{start, end};
    }
    word = end / kWordBytes + 1;
  }
  return LineSpan{size_, size_};
}

}  // namespace quorveld
