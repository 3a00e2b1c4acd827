/*
 * Draws the screen as a libgd palette image whose pixel values are EGA colour numbers, so a colour
 * passes straight from a setter to libgd. The setters only store state; bar(), line(), button()
 * and print() read it when they draw, so a later style change leaves earlier pixels alone. Each of
 * these marks the screen as drawn on, and reset() uses that mark to decide whether the old screen
 * is worth keeping. take_image() then chooses between the live screen and the kept one. Nothing
 * here checks pattern or style numbers, which index tables directly.
 */
#include "preview/rip_canvas.h"

#include <algorithm>
#include <utility>

#include "preview/cp437_font.h"

namespace quorveld {
namespace {

constexpr int kCell = 8;  // the text window's cell, in pixels
constexpr int kTextColour = 7;
constexpr int kTileSize = 8;

// The fill patterns 2 to 11 of the BGI, eight rows of eight pixels, the high
// bit on the left.
constexpr std::array<std::array<std::uint8_t, 8>, kLastFillPattern - 1> kFillPatterns = {{
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};

// The line styles 0 to 3 as 16-pixel masks.
constexpr std::array<int, kUserLineStyle> kLinePatterns = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

}  // namespace

// libgd numbers colours in the order they are allocated, so palette entry n gets index n. The
// first one, black, is also the background, so a new image starts black.
GdImage ega_image(int width, int height) {
  GdImage image(gdImageCreate(width, height));
  for (int rgb : kEgaPalette) {
    gdImageColorAllocate(image.get(), rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  return image;
}

RipBox ordered(const RipBox& corners) {
  return {std::min(corners.x0, corners.x1), std::min(corners.y0, corners.y1),
          std::max(corners.x0, corners.x1), std::max(corners.y0, corners.y1)};
}

RipCanvas::RipCanvas()
    : image_(ega_image(kRipWidth, kRipHeight)), tile_(ega_image(kTileSize, kTileSize)) {}

// cleared_at_end() looks at before_reset_, which this may move away, so both questions about
// clearing must be asked before the call, as finish() does.
GdImage RipCanvas::take_image() {
  if (cleared_at_end()) {
    return std::move(before_reset_);
  }
  image_->tile = nullptr;
  return std::move(image_);
}

// Colours, line and fill styles and the write mode survive a clear; only the pixels, the text
// window and the cursor go back.
void RipCanvas::reset() {
  // A clear of an untouched screen keeps the earlier snapshot and is not counted. Drawing, clear,
  // drawing, clear, clear counts 2 and leaves the second drawing in before_reset_; since 2 > 1,
  // cleared_before_the_picture() is true as well.
  if (drawn_since_reset_) {
    if (before_reset_ == nullptr) {
      before_reset_ = ega_image(kRipWidth, kRipHeight);
    }
    gdImageCopy(before_reset_.get(), image_.get(), 0, 0, 0, 0, kRipWidth, kRipHeight);
    drawn_since_reset_ = false;
    ++clears_of_drawing_;
  }
  gdImageFilledRectangle(image_.get(), 0, 0, kRipWidth - 1, kRipHeight - 1, 0);
  set_text_window(RipTextWindow());
}

void RipCanvas::set_text_window(const RipTextWindow& window) {
  window_ = window;
  column_ = 0;
  row_ = 0;
}

void RipCanvas::set_line_style(int style, int user_pattern, int thickness) {
  // The user's mask comes from four base-36 digits, which can hold up to 1679615, so it is cut to
  // 16 bits.
  line_pattern_ = style == kUserLineStyle ? user_pattern & 0xFFFF
                                          : kLinePatterns[static_cast<std::size_t>(style)];
  thickness_ = thickness;
}

void RipCanvas::set_fill_style(int pattern, int colour) {
  fill_pattern_ = pattern;
  fill_colour_ = colour;
}

void RipCanvas::set_font_style(bool vertical, int scale) {
  vertical_text_ = vertical;
  font_scale_ = scale;
}

void RipCanvas::bar(const RipBox& corners) {
  drawn_since_reset_ = true;
  RipBox box = ordered(corners);
  if (fill_pattern_ == kEmptyFill || fill_pattern_ == kSolidFill) {
    // The empty fill still paints: it covers the box with black.
    int colour = fill_pattern_ == kEmptyFill ? 0 : fill_colour_;
    gdImageFilledRectangle(image_.get(), box.x0, box.y0, box.x1, box.y1, colour);
    return;
  }
  // The pattern repeats from the screen's corner, as the terminal's does.
  const auto& rows = kFillPatterns[static_cast<std::size_t>(fill_pattern_ - 2)];
  for (int y = 0; y < kTileSize; ++y) {
    for (int x = 0; x < kTileSize; ++x) {
      // Bit 7 is the leftmost pixel, so a row of 0xE0 lights x 0 to 2. Clear bits are painted
      // black, so a patterned bar hides what was under it.
      gdImageSetPixel(tile_.get(), x, y, (rows[y] >> (7 - x)) & 1 ? fill_colour_ : 0);
    }
  }
  gdImageSetTile(image_.get(), tile_.get());
  gdImageFilledRectangle(image_.get(), box.x0, box.y0, box.x1, box.y1, gdTiled);
}

void RipCanvas::line(const RipBox& ends) {
  drawn_since_reset_ = true;
  if (!xor_mode_) {
    stroke(image_.get(), ends, colour_);
    return;
  }
  // Exclusive-or: the line is drawn on a mask first, then each of its
  // pixels flips the picture's colour bits.
  GdImage mask(gdImageCreate(kRipWidth, kRipHeight));
  gdImageColorAllocate(mask.get(), 0, 0, 0);
  gdImageColorAllocate(mask.get(), 255, 255, 255);
  // The mask makes each pixel flip once, even where a thick stroke touches it twice. Colour 15
  // over 7 gives 8, and the same line again brings back 7.
  stroke(mask.get(), ends, 1);
  RipBox box = ordered(ends);
  // A line three pixels thick reaches past the box of its ends, hence the margin of 2; the clamps
  // keep the scan on the screen.
  for (int y = std::max(box.y0 - 2, 0); y <= std::min(box.y1 + 2, kRipHeight - 1); ++y) {
    for (int x = std::max(box.x0 - 2, 0); x <= std::min(box.x1 + 2, kRipWidth - 1); ++x) {
      if (gdImageGetPixel(mask.get(), x, y) == 1) {
        gdImageSetPixel(image_.get(), x, y, gdImageGetPixel(image_.get(), x, y) ^ colour_);
      }
    }
  }
}

// A line in the current style and thickness.
void RipCanvas::stroke(gdImagePtr target, const RipBox& ends, int colour) {
  gdImageSetThickness(target, thickness_);
  if (line_pattern_ == 0xFFFF) {
    gdImageLine(target, ends.x0, ends.y0, ends.x1, ends.y1, colour);
  } else {
    int style[16];
    for (int bit = 0; bit < 16; ++bit) {
      // Gaps in the pattern are left unpainted, so the picture shows through them. The mask's
      // highest bit is the first pixel of the line.
      style[bit] = (line_pattern_ >> (15 - bit)) & 1 ? colour : gdTransparent;
    }
    gdImageSetStyle(target, style, 16);
    gdImageLine(target, ends.x0, ends.y0, ends.x1, ends.y1, gdStyled);
  }
  // Button edges are drawn on the same image with gdImageLine and would otherwise come out as
  // thick as the last line.
  gdImageSetThickness(target, 1);
}

void RipCanvas::button(const RipBox& corners, std::string_view label) {
  drawn_since_reset_ = true;
  const RipButtonStyle& style = button_style_;
  RipBox box = ordered(corners);
  // A size in the style overrides the second corner, but only when both measures are set. From x0
  // = 10, a width of 100 gives x1 = 109.
  if (style.width > 0 && style.height > 0) {
    box.x1 = box.x0 + style.width - 1;
    box.y1 = box.y0 + style.height - 1;
  }
  if (style.flags & kBevelledButton) {
    // The bevel lies outside the box and its polygons touch the box's border pixels, so it goes
    // first and the surface covers them.
    draw_bevel(box, std::max(style.bevel, 1));
  }
  gdImageFilledRectangle(image_.get(), box.x0, box.y0, box.x1, box.y1, style.surface);
  if (style.flags & kSunkenButton) {
    draw_sunken_edge(box);
  }
  draw_label(box, label);
}

// The raised edge around a button, lit from the top left.
void RipCanvas::draw_bevel(const RipBox& box, int size) {
  const RipButtonStyle& style = button_style_;
  RipBox outer{box.x0 - size, box.y0 - size, box.x1 + size, box.y1 + size};
  // Each polygon is an L: out along the outer edge, back along the box. The corner lines drawn
  // afterwards cover the diagonals where the two meet.
  gdPoint lit[] = {{outer.x0, outer.y0}, {outer.x1, outer.y0}, {box.x1, box.y0},
                   {box.x0, box.y0},     {box.x0, box.y1},     {outer.x0, outer.y1}};
  gdPoint shaded[] = {{outer.x1, outer.y1}, {outer.x0, outer.y1}, {box.x0, box.y1},
                      {box.x1, box.y1},     {box.x1, box.y0},     {outer.x1, outer.y0}};
  gdImageFilledPolygon(image_.get(), lit, 6, style.bright);
  gdImageFilledPolygon(image_.get(), shaded, 6, style.dark);
  gdImageLine(image_.get(), outer.x0, outer.y0, box.x0, box.y0, style.corner);
  gdImageLine(image_.get(), outer.x1, outer.y0, box.x1, box.y0, style.corner);
  gdImageLine(image_.get(), outer.x0, outer.y1, box.x0, box.y1, style.corner);
  gdImageLine(image_.get(), outer.x1, outer.y1, box.x1, box.y1, style.corner);
}

// The sunken look: shadow along the top and left inside edges, light
// along the bottom and right, the corners in the corner colour.
void RipCanvas::draw_sunken_edge(const RipBox& box) {
  const RipButtonStyle& style = button_style_;
  gdImagePtr image = image_.get();
  gdImageLine(image, box.x0, box.y0, box.x1, box.y0, style.dark);
  gdImageLine(image, box.x0, box.y0, box.x0, box.y1, style.dark);
  gdImageLine(image, box.x0, box.y1, box.x1, box.y1, style.bright);
  gdImageLine(image, box.x1, box.y0, box.x1, box.y1, style.bright);
  // The edge lines overlap at the corners, so these pixels must come last.
  for (auto [x, y] : {std::pair{box.x0, box.y0}, std::pair{box.x1, box.y0},
                      std::pair{box.x0, box.y1}, std::pair{box.x1, box.y1}}) {
    gdImageSetPixel(image, x, y, style.corner);
  }
}

void RipCanvas::draw_label(const RipBox& box, std::string_view label) {
  const RipButtonStyle& style = button_style_;
  int size = kCell * font_scale_;
  int width = static_cast<int>(label.size()) * size;
  // In a box from x 10 to 109, a four-letter label at scale 1 is 32 wide and starts at 10 + (100 -
  // 32) / 2 = 44. A label wider than the box spills out on both sides.
  int x = box.x0 + (box.x1 - box.x0 + 1 - width) / 2;
  int y = box.y0 + (box.y1 - box.y0 + 1 - size) / 2;
  switch (style.orientation) {
    case kLabelAbove:
      y = box.y0 - size - 2;
      break;
    case kLabelLeft:
      x = box.x0 - width - 4;
      break;
    case kLabelRight:
      x = box.x1 + 5;
      break;
    case kLabelBelow:
      y = box.y1 + 3;
      break;
    // An orientation outside the five known ones is centred too.
    default:
      break;
  }
  if (style.flags & kDropShadow) {
    draw_text(x + 1, y + 1, label, style.shadow);
  }
  draw_text(x, y, label, style.text);
}

void RipCanvas::draw_text(int x, int y, std::string_view text, int colour) {
  gdFontPtr font = cp437_font_8x8(font_scale_);
  for (char c : text) {
    // Characters from 0x80 up would be negative where char is signed, and so no valid glyph
    // number.
    int glyph = static_cast<unsigned char>(c);
    if (vertical_text_) {
      gdImageCharUp(image_.get(), font, x, y, glyph, colour);
      // Vertical text reads from bottom to top.
      y -= font->w;
    } else {
      gdImageChar(image_.get(), font, x, y, glyph, colour);
      x += font->w;
    }
  }
}

void RipCanvas::print(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      // Stops on the sequence's final byte, the "m" of "ESC[1;33m", which the outer loop then
      // steps over. A sequence cut off by the end of the text is dropped.
      while (i < text.size() && (text[i] < 0x40 || text[i] > 0x7E)) {
        ++i;
      }
    } else if (c == '\r') {
      column_ = 0;
    } else if (c >= 0x20 || c == 0) {
      // Zero prints as a glyph; the other control characters are ignored.
      put_character(c);
    }
  }
}

void RipCanvas::put_character(unsigned char c) {
  if (!window_.visible) {
    return;
  }
  int width = window_.right - window_.left + 1;
  // The cursor may rest one past the last column, and the wrap waits for another character. A full
  // 80-character row followed by a line end therefore moves down one row, not two.
  if (column_ >= width) {
    if (!window_.wrap) {
      return;
    }
    new_line();
  }
  int x = (window_.left + column_) * kCell;
  int y = (window_.top + row_) * kCell;
  // Set only here, so text that is hidden or cut off at the edge does not count as drawing.
  drawn_since_reset_ = true;
  // gdImageChar paints only the glyph's own pixels, so the cell is blacked out first.
  gdImageFilledRectangle(image_.get(), x, y, x + kCell - 1, y + kCell - 1, 0);
  gdImageChar(image_.get(), cp437_font_8x8(1), x, y, c, kTextColour);
  ++column_;
}

void RipCanvas::new_line() {
  column_ = 0;
  if (!window_.visible) {
    return;
  }
  if (window_.top + row_ < window_.bottom) {
    ++row_;
    return;
  }
  // At the bottom the window's text moves up a row.
  int x0 = window_.left * kCell;
  int y0 = window_.top * kCell;
  int width = (window_.right - window_.left + 1) * kCell;
  int height = (window_.bottom - window_.top + 1) * kCell;
  GdImage copy(gdImageCreate(width, height));
  gdImagePaletteCopy(copy.get(), image_.get());
  gdImageCopy(copy.get(), image_.get(), 0, 0, x0, y0, width, height);
  // In the full window, 344 pixels high, rows 8 to 343 move to 0 to 335 and the last 8 are
  // blanked. A window of one row copies nothing and is just blanked.
  gdImageCopy(image_.get(), copy.get(), x0, y0, 0, kCell, width, height - kCell);
  gdImageFilledRectangle(image_.get(), x0, y0 + height - kCell, x0 + width - 1, y0 + height - 1, 0);
}

}  // namespace quorveld
