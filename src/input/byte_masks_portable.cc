// The masks a byte at a time: the versions for processors without a vector
// unit we use, and the measure the vector versions are tested against.
#include <bit>
#include <cstdlib>
#include <string_view>

#include "input/byte_masks.h"
#include "input/ctrl_z.h"
#include "input/log_format.h"

namespace quorveld::portable {

std::uint32_t line_end_mask(const char* bytes) {
  std::uint32_t mask = 0;
  for (int i = 0; i < kMaskBytes; ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      mask |= std::uint32_t{1} << i;
    }
  }
  return mask;
}

std::uint32_t keyword_mask(const char* bytes) {
  std::uint32_t mask = 0;
  for (int i = 0; i < kMaskBytes; ++i) {
    // At the last i this reads bytes[kMaskBytes], the one byte past the mask that callers must
    // keep readable.
    if (bytes[i] == kAnchorSpace && bytes[i + 1] >= kAnchorFirstLetter &&
        bytes[i + 1] <= kAnchorLastLetter) {
      mask |= std::uint32_t{1} << i;
    }
  }
  return mask;
}

std::size_t block_pass(const char* bytes, std::size_t words, const BlockMasks& masks) {
  std::size_t count = 0;
  bool ctrl_z = false;
  for (std::size_t w = 0; w < words; ++w) {
    const char* step = bytes + 64 * w;
    std::uint64_t feeds = 0;
    std::uint64_t pairs = 0;
    std::uint64_t stray_crs = 0;
    for (int i = 0; i < 64; ++i) {
      char here = step[i];
      char next = step[i + 1];
      // The comparison is widened to 64 bits before the shift, as i goes up to 63.
      feeds |= std::uint64_t{here == '\n'} << i;
      bool count_end = here == kCountKeywordEnd[0] && next == kCountKeywordEnd[1];
      bool marker = here == kMarkerPair[0] && next == kMarkerPair[1];
      // Both kinds of pair share one mask, so whoever reads a bit has to look at the byte to tell
      // which it was.
      pairs |= std::uint64_t{count_end || marker} << i;
      // For the last byte of a step, `next` is the first byte of the following one, so a CR LF
      // split between them isn't taken for a stray.
      stray_crs |= std::uint64_t{here == '\r' && next != '\n'} << i;
      ctrl_z = ctrl_z || here == kCtrlZ;
    }
    masks.line_feeds[w] = feeds;
    masks.pairs[w] = pairs;
    masks.stray_crs[w] = stray_crs;
    count += static_cast<std::size_t>(std::popcount(feeds));
  }
  *masks.holds_ctrl_z = ctrl_z;
  return count;
}

}  // namespace quorveld::portable

namespace quorveld {
namespace {

BlockPass choose_block_pass() {
  std::span<const BlockPassVersion> versions = block_pass_versions();
  const char* wanted = std::getenv("QUORVELD_BLOCK_PASS");
  for (const BlockPassVersion& version : versions) {
    // The null test has to come first, since a string_view can't be made from a null pointer.
    // Names must match exactly; an unknown one falls through to the first version.
    if (wanted != nullptr && std::string_view(wanted) == version.name) {
      return version.pass;
    }
  }
  return versions.front().pass;
}

}  // namespace

BlockPass chosen_block_pass() {
  // Initialised once, even when several threads call at the same time; a later change of the
  // environment variable has no effect.
  static const BlockPass chosen = choose_block_pass();
  return chosen;
}

}  // namespace quorveld
