// The RIP renderer on any bytes: whatever a sysop's top or bottom text holds,
// it must draw a whole 640x350 picture, skipping what it cannot read, and
// never read or write outside its buffers.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "preview/rip_renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorveld::RipPicture picture =
      quorveld::render_rip(std::string_view(reinterpret_cast<const char*>(data), size));
  if (picture.image == nullptr || gdImageSX(picture.image.get()) != quorveld::kRipWidth ||
      gdImageSY(picture.image.get()) != quorveld::kRipHeight) {
    std::abort();
  }
  return 0;
}
