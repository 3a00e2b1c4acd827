// Bit masks over the bytes of the log, for the hot loops of the text reader
// and the log scanner. One implementation file per instruction set, chosen by
// CMake from what the compiler targets: byte_masks_x86.cc (SSE2, with an AVX2
// block pass picked at run time), byte_masks_neon.cc, or
// byte_masks_generic.cc, which uses the portable versions of
// byte_masks_portable.cc. The portable versions are built everywhere, so that
// the tests can hold every other version against them.
//
// Each function reads the bytes from `bytes` and one more: callers keep that
// much readable memory behind what they examine and ignore the bits past its
// end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorveld {

inline constexpr int kMaskBytes = 16;

// Bit i is set when bytes[i] is a carriage return or a line feed.
std::uint32_t line_end_mask(const char* bytes);

// Bit i is set when bytes[i] and bytes[i + 1] are the anchor pair of
// log_format.h (a space before an upper-case letter): every keyword of the
// log holds such a pair, so only these places need comparing.
std::uint32_t keyword_mask(const char* bytes);

// The block pass of the log scanner, over `words` steps of 64 bytes (it reads
// 64 * words + 1 bytes). For step w, bit i of each mask stands for byte
// 64 * w + i: in line_feeds[w] when it is a line feed, in pairs[w] when it
// starts kCountKeywordEnd (": ", the end of every count keyword) or
// kMarkerPair ("xi", in the begin and the exit marker; both in
// log_format.h), in stray_crs[w] when it is a
// carriage return that no line feed follows; *holds_ctrl_z tells whether any
// of the 64 * words bytes is a Ctrl-Z (kCtrlZ), so that the reader need not
// look for one itself. Returns the number of line feeds among all those
// bytes.
struct BlockMasks {
  std::uint64_t* line_feeds;
  std::uint64_t* pairs;
  std::uint64_t* stray_crs;
  bool* holds_ctrl_z;
};
using BlockPass = std::size_t (*)(const char* bytes, std::size_t words, const BlockMasks& masks);

struct BlockPassVersion {
  const char* name;
  BlockPass pass;
};

// Every version of the block pass this processor can run, the fastest first.
std::span<const BlockPassVersion> block_pass_versions();

// The version the log scanner uses, chosen on the first call: the fastest,
// unless the environment variable QUORVELD_BLOCK_PASS names another one of
// block_pass_versions() (for measuring them side by side).
BlockPass chosen_block_pass();

namespace portable {
std::uint32_t line_end_mask(const char* bytes);
std::uint32_t keyword_mask(const char* bytes);
std::size_t block_pass(const char* bytes, std::size_t words, const BlockMasks& masks);
}  // namespace portable

}  // namespace quorveld
