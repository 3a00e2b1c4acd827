// The masks with NEON, which every ARM64 processor has.
#include <arm_neon.h>

#include <bit>

#include "input/byte_masks.h"
#include "input/ctrl_z.h"
#include "input/log_format.h"

namespace quorveld {
namespace {

// One bit per byte of a comparison result (all ones or all zeros), bit i for
// byte i: NEON has no movemask, so the bytes are weighted 1, 2, 4 ... 128 in
// each half and added up pairwise.
const uint8x16_t kWeights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};

// Each round of pairwise adding halves the number of distinct sums, so after three rounds the
// lowest two bytes hold the sums of the two halves. The weights of a half add up to 255 at most,
// so nothing overflows. Matches at bytes 0 and 9 give 1 and 2, read together as 0x0201.
std::uint32_t mask_of(uint8x16_t bytes) {
  uint8x16_t weighted = vandq_u8(bytes, kWeights);
  uint8x8_t sums = vpadd_u8(vget_low_u8(weighted), vget_high_u8(weighted));
  sums = vpadd_u8(sums, sums);
  sums = vpadd_u8(sums, sums);
  return vget_lane_u16(vreinterpret_u16_u8(sums), 0);
}

// The 64 bits of four comparison results of 16 bytes each.
std::uint64_t mask_of(uint8x16_t a, uint8x16_t b, uint8x16_t c, uint8x16_t d) {
  // The pairwise adds keep the order of their operands, so `a` ends up in the lowest 16 bits and
  // `d` in the highest. The last round leaves the eight result bytes twice, and the lower copy is
  // read.
  uint8x16_t ab = vpaddq_u8(vandq_u8(a, kWeights), vandq_u8(b, kWeights));
  uint8x16_t cd = vpaddq_u8(vandq_u8(c, kWeights), vandq_u8(d, kWeights));
  uint8x16_t all = vpaddq_u8(ab, cd);
  all = vpaddq_u8(all, all);
  return vgetq_lane_u64(vreinterpretq_u64_u8(all), 0);
}

uint8x16_t load(const char* bytes) {
  return vld1q_u8(reinterpret_cast<const std::uint8_t*>(bytes));
}

struct StepMasks {
  uint8x16_t line_feeds;
  uint8x16_t pairs;
  uint8x16_t stray_crs;
  uint8x16_t ctrl_zs;
};

StepMasks masks_of(const char* bytes) {
  uint8x16_t here = load(bytes);
  // Lane i holds the byte after lane i of `here`, so pairs are found even across steps. This load
  // is what reads one byte past the block.
  uint8x16_t next = load(bytes + 1);
  uint8x16_t colon = vandq_u8(vceqq_u8(here, vdupq_n_u8(kCountKeywordEnd[0])),
                              vceqq_u8(next, vdupq_n_u8(kCountKeywordEnd[1])));
  uint8x16_t xi = vandq_u8(vceqq_u8(here, vdupq_n_u8(kMarkerPair[0])),
                           vceqq_u8(next, vdupq_n_u8(kMarkerPair[1])));
  // vbicq_u8 clears the lanes of its first operand that are set in the second: a carriage return
  // stays only where the next byte isn't a line feed. In CR CR LF just the first is marked.
  uint8x16_t stray_cr =
      vbicq_u8(vceqq_u8(here, vdupq_n_u8('\r')), vceqq_u8(next, vdupq_n_u8('\n')));
  return {vceqq_u8(here, vdupq_n_u8('\n')), vorrq_u8(colon, xi), stray_cr,
          vceqq_u8(here, vdupq_n_u8(kCtrlZ))};
}

std::size_t block_pass_neon(const char* bytes, std::size_t words, const BlockMasks& masks) {
  std::size_t count = 0;
  // Only a yes or no is needed, so the matches of all steps are gathered here and reduced once
  // after the loop.
  uint8x16_t ctrl_zs = vdupq_n_u8(0);
  for (std::size_t w = 0; w < words; ++w) {
    const char* step = bytes + 64 * w;
    StepMasks a = masks_of(step);
    StepMasks b = masks_of(step + 16);
    StepMasks c = masks_of(step + 32);
    StepMasks d = masks_of(step + 48);
    std::uint64_t feeds = mask_of(a.line_feeds, b.line_feeds, c.line_feeds, d.line_feeds);
    masks.line_feeds[w] = feeds;
    masks.pairs[w] = mask_of(a.pairs, b.pairs, c.pairs, d.pairs);
    masks.stray_crs[w] = mask_of(a.stray_crs, b.stray_crs, c.stray_crs, d.stray_crs);
    ctrl_zs =
        vorrq_u8(ctrl_zs, vorrq_u8(vorrq_u8(a.ctrl_zs, b.ctrl_zs), vorrq_u8(c.ctrl_zs, d.ctrl_zs)));
    count += static_cast<std::size_t>(std::popcount(feeds));
  }
  *masks.holds_ctrl_z = vmaxvq_u8(ctrl_zs) != 0;
  return count;
}

}  // namespace

std::uint32_t line_end_mask(const char* bytes) {
  uint8x16_t v = load(bytes);
  return mask_of(vorrq_u8(vceqq_u8(v, vdupq_n_u8('\r')), vceqq_u8(v, vdupq_n_u8('\n'))));
}

std::uint32_t keyword_mask(const char* bytes) {
  uint8x16_t here = load(bytes);
  uint8x16_t next = load(bytes + 1);
  constexpr int kLetters = kAnchorLastLetter - kAnchorFirstLetter + 1;
  // One unsigned comparison tests both ends of the range: a byte below the first letter wraps to a
  // large value and fails it too.
  uint8x16_t upper = vcltq_u8(vsubq_u8(next, vdupq_n_u8(kAnchorFirstLetter)), vdupq_n_u8(kLetters));
  return mask_of(vandq_u8(vceqq_u8(here, vdupq_n_u8(kAnchorSpace)), upper));
}

std::span<const BlockPassVersion> block_pass_versions() {
  // The order matters: choose_block_pass() takes the first entry by default. Static storage keeps
  // the returned span valid.
  static constexpr BlockPassVersion kVersions[] = {{"NEON", block_pass_neon},
                                                   {"portable", portable::block_pass}};
  return kVersions;
}

}  // namespace quorveld
