/*
 * Moves pictures between libgd's images and PNG bytes held in C++ strings, and reads a pixel as
 * one RGB number.
 */
#include "preview/gd_image.h"

namespace quorveld {

std::string encode_png(gdImagePtr image) {
  int size = 0;
  void* bytes = gdImagePngPtr(image, &size);
  if (bytes == nullptr) {
    return {};
  }
  // Copied by length, since PNG data holds zero bytes; gdFree then releases libgd's own buffer.
  std::string png(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
  gdFree(bytes);
  return png;
}

GdImage decode_png(std::string_view png) {
  // libgd takes the buffer as writable but only reads it.
  return GdImage(
      gdImageCreateFromPngPtr(static_cast<int>(png.size()), const_cast<char*>(png.data())));
}

int pixel_rgb(gdImagePtr image, int x, int y) {
  int colour = gdImageGetPixel(image, x, y);
  return (gdImageRed(image, colour) << 16) | (gdImageGreen(image, colour) << 8) |
         gdImageBlue(image, colour);
}

}  // namespace quorveld
