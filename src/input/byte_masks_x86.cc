// The masks on x86: SSE2, which every x86-64 processor has, and a block pass
// with AVX2 for the processors that have it, chosen once at run time. The
// AVX2 function is compiled for AVX2 alone, by its target attribute, so the
// one binary runs everywhere.
#include <emmintrin.h>
#include <immintrin.h>

#include "input/byte_masks.h"
#include "input/ctrl_z.h"
#include "input/log_format.h"

namespace quorveld {

// Bit n of the result stands for byte n and is set for a carriage return or a line feed: "ab\r\n"
// at the start gives bits 2 and 3. It reads exactly 16 bytes, at any alignment.
std::uint32_t line_end_mask(const char* bytes) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  __m128i ends =
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(ends));
}

// Bit n is set when byte n is the anchor space and byte n + 1 is an anchor letter. The second load
// starts one byte later, so 17 bytes must be readable.
std::uint32_t keyword_mask(const char* bytes) {
  __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 1));
  // The letters moved to the bottom of the signed range: one compare tests it.
  constexpr int kLetters = kAnchorLastLetter - kAnchorFirstLetter + 1;
  // The addition wraps: the first letter lands on -128 and the byte just below it on 127, so bytes
  // on both sides of the letter range fail the one signed compare.
  __m128i shifted = _mm_add_epi8(next, _mm_set1_epi8(static_cast<char>(0x80 - kAnchorFirstLetter)));
  __m128i upper = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + kLetters)));
  __m128i places = _mm_and_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8(kAnchorSpace)), upper);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(places));
}

namespace {

// Each byte of the line-feed counter grows by at most 4 a step, so it is
// added into the 64-bit sums before it can pass 255.
constexpr std::size_t kStepsPerFlush = 63;

// Writes one 64-bit word a step into each mask array, bit b for byte b of the step, and returns
// the line feeds of all the steps. The arrays need room for `words` entries, and one byte after
// the last step must be readable. The count and the Ctrl-Z flag cover whole steps, so a caller
// whose data ends inside the last step must correct for the rest.
std::size_t block_pass_sse2(const char* bytes, std::size_t words, const BlockMasks& masks) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i colon = _mm_set1_epi8(kCountKeywordEnd[0]);
  const __m128i space = _mm_set1_epi8(kCountKeywordEnd[1]);
  const __m128i x = _mm_set1_epi8(kMarkerPair[0]);
  const __m128i i = _mm_set1_epi8(kMarkerPair[1]);
  const __m128i ctrl_z = _mm_set1_epi8(kCtrlZ);
  __m128i sums = _mm_setzero_si128();
  __m128i counter = _mm_setzero_si128();
  __m128i ctrl_zs = _mm_setzero_si128();
  for (std::size_t w = 0; w < words; ++w) {
    const char* step = bytes + 64 * w;
    std::uint64_t feeds = 0;
    std::uint64_t found = 0;
    __m128i stray[4];
    for (int part = 0; part < 4; ++part) {
      __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step + 16 * part));
      // Loaded one byte on, so that a pair split between two parts or two steps is still found,
      // marked at its first byte.
      __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step + 16 * part + 1));
      __m128i is_lf = _mm_cmpeq_epi8(here, lf);
      __m128i pairs =
          _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(here, colon), _mm_cmpeq_epi8(next, space)),
                       _mm_and_si128(_mm_cmpeq_epi8(here, x), _mm_cmpeq_epi8(next, i)));
      // The andnot inverts its first operand: a carriage return counts as stray unless a line feed
      // follows. In "\r\r\n" only the first is marked.
      stray[part] = _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr));
      // Gathered over the whole pass and tested once at the end, so the flag tells that there is a
      // Ctrl-Z but not where.
      ctrl_zs = _mm_or_si128(ctrl_zs, _mm_cmpeq_epi8(here, ctrl_z));
      // A match is 0xFF, which is -1, so subtracting it adds one to that byte's count.
      counter = _mm_sub_epi8(counter, is_lf);
      feeds |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(is_lf))} << (16 * part);
      found |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(pairs))} << (16 * part);
    }
    masks.line_feeds[w] = feeds;
    masks.pairs[w] = found;
    // Stray carriage returns are rare: their bits are gathered only when the
    // step has one.
    std::uint64_t stray_crs = 0;
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(stray[0], stray[1]),
                                       _mm_or_si128(stray[2], stray[3]))) != 0) {
      for (int part = 0; part < 4; ++part) {
        stray_crs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(stray[part]))}
                     << (16 * part);
      }
    }
    masks.stray_crs[w] = stray_crs;
    // 63 steps bring a counter byte to 252 at most; a 64th could make it 256, which wraps to 0.
    // The first flush comes after step 62.
    if (w % kStepsPerFlush == kStepsPerFlush - 1) {
      // The sum of absolute differences from zero adds up each half's eight counter bytes into a
      // 64-bit lane.
      sums = _mm_add_epi64(sums, _mm_sad_epu8(counter, _mm_setzero_si128()));
      counter = _mm_setzero_si128();
    }
  }
  // Takes in the steps since the last flush; right after a flush the counter is zero and adds
  // nothing.
  sums = _mm_add_epi64(sums, _mm_sad_epu8(counter, _mm_setzero_si128()));
  *masks.holds_ctrl_z = _mm_movemask_epi8(ctrl_zs) != 0;
  return static_cast<std::size_t>(_mm_cvtsi128_si64(sums) +
                                  _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

// Gives the same masks, flag and count as the SSE2 pass, from two 32-byte parts a step. It may run
// only on a processor with both AVX2 and POPCNT, which block_pass_versions checks before listing
// it.
__attribute__((target("avx2,popcnt"))) std::size_t block_pass_avx2(const char* bytes,
                                                                   std::size_t words,
                                                                   const BlockMasks& masks) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i colon = _mm256_set1_epi8(kCountKeywordEnd[0]);
  const __m256i space = _mm256_set1_epi8(kCountKeywordEnd[1]);
  const __m256i x = _mm256_set1_epi8(kMarkerPair[0]);
  const __m256i i = _mm256_set1_epi8(kMarkerPair[1]);
  const __m256i ctrl_z = _mm256_set1_epi8(kCtrlZ);
  __m256i ctrl_zs = _mm256_setzero_si256();
  std::size_t count = 0;
  for (std::size_t w = 0; w < words; ++w) {
    const char* step = bytes + 64 * w;
    std::uint64_t feeds = 0;
    std::uint64_t found = 0;
    __m256i stray[2];
    for (int part = 0; part < 2; ++part) {
      __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(step + 32 * part));
      __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(step + 32 * part + 1));
      __m256i is_lf = _mm256_cmpeq_epi8(here, lf);
      __m256i pairs = _mm256_or_si256(
          _mm256_and_si256(_mm256_cmpeq_epi8(here, colon), _mm256_cmpeq_epi8(next, space)),
          _mm256_and_si256(_mm256_cmpeq_epi8(here, x), _mm256_cmpeq_epi8(next, i)));
      stray[part] = _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lf), _mm256_cmpeq_epi8(here, cr));
      ctrl_zs = _mm256_or_si256(ctrl_zs, _mm256_cmpeq_epi8(here, ctrl_z));
      // The mask comes back as an int, negative when byte 31 matches. Without the unsigned cast,
      // widening would copy the sign into the upper 32 bits and mark feeds that are not there.
      feeds |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(is_lf))}
               << (32 * part);
      found |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(pairs))}
               << (32 * part);
    }
    masks.line_feeds[w] = feeds;
    masks.pairs[w] = found;
    std::uint64_t stray_crs = 0;
    if (_mm256_movemask_epi8(_mm256_or_si256(stray[0], stray[1])) != 0) {
      stray_crs = std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(stray[0]))} |
                  std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(stray[1]))} << 32;
    }
    masks.stray_crs[w] = stray_crs;
    // Counted from the finished mask, so no byte counter has to be flushed here.
    count += static_cast<std::size_t>(__builtin_popcountll(feeds));
  }
  *masks.holds_ctrl_z = _mm256_movemask_epi8(ctrl_zs) != 0;
  return count;
}

constexpr BlockPassVersion kAvx2 = {"AVX2", block_pass_avx2};
constexpr BlockPassVersion kSse2 = {"SSE2", block_pass_sse2};
constexpr BlockPassVersion kPortable = {"portable", portable::block_pass};

}  // namespace

// Lists the versions this processor can run, AVX2 first when present and the portable one last.
// The arrays are static, so the span stays valid after the return.
std::span<const BlockPassVersion> block_pass_versions() {
  static constexpr BlockPassVersion kWithAvx2[] = {kAvx2, kSse2, kPortable};
  static constexpr BlockPassVersion kWithoutAvx2[] = {kSse2, kPortable};
  // Asked once, at the first call. Both features are needed because block_pass_avx2 is compiled
  // for both.
  static const bool has_avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  if (has_avx2) {
    return kWithAvx2;
  }
  return kWithoutAvx2;
}

}  // namespace quorveld
