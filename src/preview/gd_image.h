// Owning handles for libgd's images, and PNG encoding and decoding through
// libgd, so that no image leaks on any path.
#pragma once

#include <gd.h>

#include <memory>
#include <string>
#include <string_view>

namespace quorveld {

struct GdImageDeleter {
  void operator()(gdImagePtr image) const { gdImageDestroy(image); }
};
using GdImage = std::unique_ptr<gdImage, GdImageDeleter>;

// The PNG file of `image`; empty when libgd could not encode it.
std::string encode_png(gdImagePtr image);

// The image of a PNG file, or nullptr when the bytes are not one.
GdImage decode_png(std::string_view png);

// The colour of a pixel as 0xRRGGBB, whether the image has a palette or not.
int pixel_rgb(gdImagePtr image, int x, int y);

}  // namespace quorveld
