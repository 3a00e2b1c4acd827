// The masks for processors without a vector version of their own.
#include "input/byte_masks.h"

namespace quorveld {

std::uint32_t line_end_mask(const char* bytes) {
  return portable::line_end_mask(bytes);
}

std::uint32_t keyword_mask(const char* bytes) {
  return portable::keyword_mask(bytes);
}

std::span<const BlockPassVersion> block_pass_versions() {
  static constexpr BlockPassVersion kVersions[] = {{"portable", portable::block_pass}};
  return kVersions;
}

}  // namespace quorveld
