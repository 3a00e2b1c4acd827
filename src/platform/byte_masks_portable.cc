// The masks a byte at a time, for processors without a vector unit we use.
#include "platform/byte_masks.h"

namespace quorveld {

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
    if (bytes[i] == ' ' && bytes[i + 1] >= 'A' && bytes[i + 1] <= 'Z') {
      mask |= std::uint32_t{1} << i;
    }
  }
  return mask;
}

}  // namespace quorveld
