#include "preview/cp437_font.h"

#include <array>
#include <cstdint>
#include <vector>

#include "preview/ansi_picture.h"
#include "preview/gd_image.h"

namespace quorveld {
namespace {

constexpr int kGlyphs = 256;
constexpr int kGlyphSize = 8;
constexpr int kSheetColumns = 32;
constexpr int kLargestScale = 10;

// One byte a pixel, glyph after glyph, as gdFont wants its data.
std::vector<char> read_glyphs() {
  std::vector<char> pixels(kGlyphs * kGlyphSize * kGlyphSize, 0);
  // Every character once, bright white on black, as text-mode memory holds it.
  std::vector<std::uint8_t> cells;
  for (int c = 0; c < kGlyphs; ++c) {
    cells.push_back(static_cast<std::uint8_t>(c));
    cells.push_back(0x0F);
  }
  std::string png;
  auto as_font_sheet = [](ansilove_options& options) {
    options.columns = kSheetColumns;
    options.font = ANSILOVE_FONT_CP437_80x50;
    options.bits = 8;
  };
  // Without the sheet the glyphs stay blank, which the RIP picture's tests
  // would show at once; libansilove draws from memory and has no other way
  // to fail.
  if (ansilove_png(std::string_view(reinterpret_cast<const char*>(cells.data()), cells.size()),
                   ansilove_binary, as_font_sheet, "the font sheet", &png)
          .ok()) {
    GdImage sheet = decode_png(png);
    for (int c = 0; sheet != nullptr && c < kGlyphs; ++c) {
      for (int y = 0; y < kGlyphSize; ++y) {
        for (int x = 0; x < kGlyphSize; ++x) {
          int rgb = pixel_rgb(sheet.get(), (c % kSheetColumns) * kGlyphSize + x,
                              (c / kSheetColumns) * kGlyphSize + y);
          pixels[(c * kGlyphSize + y) * kGlyphSize + x] = rgb != 0 ? 1 : 0;
        }
      }
    }
  }
  return pixels;
}

struct ScaledFont {
  std::vector<char> pixels;
  gdFont font{};
};

ScaledFont scale_font(const std::vector<char>& glyphs, int scale) {
  ScaledFont scaled;
  int size = kGlyphSize * scale;
  scaled.pixels.resize(static_cast<std::size_t>(kGlyphs) * size * size);
  for (int c = 0; c < kGlyphs; ++c) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        scaled.pixels[(static_cast<std::size_t>(c) * size + y) * size + x] =
            glyphs[(c * kGlyphSize + y / scale) * kGlyphSize + x / scale];
      }
    }
  }
  scaled.font = gdFont{kGlyphs, 0, size, size, scaled.pixels.data()};
  return scaled;
}

}  // namespace

gdFontPtr cp437_font_8x8(int scale) {
  static const std::vector<char> glyphs = read_glyphs();
  static std::array<ScaledFont, kLargestScale + 1> fonts;
  if (scale < 1 || scale > kLargestScale) {
    scale = 1;
  }
  ScaledFont& font = fonts[scale];
  if (font.pixels.empty()) {
    font = scale_font(glyphs, scale);
  }
  return &font.font;
}

}  // namespace quorveld
