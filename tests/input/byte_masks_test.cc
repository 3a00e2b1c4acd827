// Every vector version of the masks this processor runs, held against the
// portable one on bytes rich in the bytes they look for.
#include "input/byte_masks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quorveld {
namespace {

// The alphabet is small so that line ends, colons with a blank and "xi" come up often. It also
// holds the neighbours of the capital letters, "@" and "[", and bytes of 0x80 and above, which are
// negative where char is signed.
std::string random_bytes(std::mt19937& random, std::size_t size) {
  const char alphabet[] = {':', ' ', 'x', 'i',    '\r',   '\n',   'A', 'Z',
                           '@', '[', 'a', '\x1A', '\x80', '\xFF', '\0'};
  // Both bounds are inclusive, and the array is no string literal, so its last element is the
  // listed '\0' and can be picked too.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    byte = alphabet[pick(random)];
  }
  return bytes;
}

TEST(ByteMasks, TheLineEndAndKeywordMasksMatchThePortableOnes) {
  std::mt19937 random(16);
  for (int round = 0; round < 2000; ++round) {
    // One byte more than a mask covers, so that a look at the byte after the last one stays inside
    // the string.
    std::string bytes = random_bytes(random, kMaskBytes + 1);
    ASSERT_EQ(line_end_mask(bytes.data()), portable::line_end_mask(bytes.data())) << round;
    ASSERT_EQ(keyword_mask(bytes.data()), portable::keyword_mask(bytes.data())) << round;
  }
}

TEST(ByteMasks, EveryBlockPassMatchesThePortableOne) {
  // Asserted first because back() on an empty list is undefined.
  ASSERT_FALSE(block_pass_versions().empty());
  EXPECT_STREQ(block_pass_versions().back().name, "portable");
  std::mt19937 random(64);
  // Step counts odd and even, from one up to beyond 64, so that a version taking several steps at
  // once also meets a remainder.
  for (std::size_t words : {1, 2, 3, 63, 64, 200}) {
    std::string bytes = random_bytes(random, 64 * words + 1);
    std::vector<std::uint64_t> want[3] = {std::vector<std::uint64_t>(words),
                                          std::vector<std::uint64_t>(words),
                                          std::vector<std::uint64_t>(words)};
    bool want_ctrl_z = false;
    std::size_t want_count = portable::block_pass(
        bytes.data(), words,
        BlockMasks{want[0].data(), want[1].data(), want[2].data(), &want_ctrl_z});
    for (const BlockPassVersion& version : block_pass_versions()) {
      std::vector<std::uint64_t> got[3] = {std::vector<std::uint64_t>(words),
                                           std::vector<std::uint64_t>(words),
                                           std::vector<std::uint64_t>(words)};
      // Starts as the opposite of the wanted answer, so a version that never writes the flag
      // fails.
      bool got_ctrl_z = !want_ctrl_z;
      EXPECT_EQ(version.pass(bytes.data(), words,
                             BlockMasks{got[0].data(), got[1].data(), got[2].data(), &got_ctrl_z}),
                want_count)
          << version.name << ", " << words << " steps";
      EXPECT_EQ(got_ctrl_z, want_ctrl_z) << version.name << ", " << words << " steps, Ctrl-Z";
      const char* names[] = {"line feeds", "pairs", "stray carriage returns"};
      for (int mask = 0; mask < 3; ++mask) {
        EXPECT_EQ(got[mask], want[mask])
            << version.name << ", " << words << " steps, " << names[mask];
      }
    }
  }
}

TEST(ByteMasks, ThePortableBlockPassMarksTheRightPairs) {
  // Positions: ":" 1, "\r\n" 4 and 5, "xi" 6, a lone "\r" 8, "\n" 10. These 11 bytes and 53 dots
  // make one step of 64, which puts the Ctrl-Z at 64, just outside.
  std::string bytes = "a: b\r\nxi\rx\n" + std::string(53, '.') + "\x1A";
  std::uint64_t feeds = 0;
  std::uint64_t pairs = 0;
  std::uint64_t stray_crs = 0;
  bool ctrl_z = true;
  EXPECT_EQ(portable::block_pass(bytes.data(), 1, BlockMasks{&feeds, &pairs, &stray_crs, &ctrl_z}),
            2u);
  EXPECT_EQ(feeds, (std::uint64_t{1} << 5) | (std::uint64_t{1} << 10));
  EXPECT_EQ(pairs, (std::uint64_t{1} << 1) | (std::uint64_t{1} << 6));
  // The carriage return at 4 is not marked, because a line feed follows it.
  EXPECT_EQ(stray_crs, std::uint64_t{1} << 8);
  EXPECT_FALSE(ctrl_z);  // the byte after the step is not one of its bytes
  // Now the last byte of the step, so it counts.
  bytes[63] = '\x1A';
  portable::block_pass(bytes.data(), 1, BlockMasks{&feeds, &pairs, &stray_crs, &ctrl_z});
  EXPECT_TRUE(ctrl_z);
}

}  // namespace
}  // namespace quorveld
