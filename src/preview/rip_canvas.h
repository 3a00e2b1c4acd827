// The drawing side of a RIP terminal: the 640x350 EGA screen, the drawing
// state the commands set (colour, write mode, line and fill style, font,
// button style) and the text window that plain text is printed in. It takes
// values the command reader has already checked and draws them as the
// terminal does.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "preview/gd_image.h"

namespace quorveld {

inline constexpr int kRipWidth = 640;
inline constexpr int kRipHeight = 350;

// The EGA's 16 colours as 0xRRGGBB, in palette order.
inline constexpr int kEgaPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A picture whose colour indexes are the 16 of the EGA palette.
GdImage ega_image(int width, int height);

struct RipBox {
  int x0;
  int y0;
  int x1;
  int y1;
};

// The box with its corners sorted: (x0, y0) top left, (x1, y1) bottom right.
RipBox ordered(const RipBox& corners);

// Fill patterns: 0 is the empty fill (background colour), 1 the solid fill,
// 2 to kLastFillPattern the BGI's patterns.
inline constexpr int kEmptyFill = 0;
inline constexpr int kSolidFill = 1;
inline constexpr int kLastFillPattern = 11;
// Line styles 0 to 3 are fixed masks; kUserLineStyle takes the user's mask.
inline constexpr int kUserLineStyle = 4;

// Button style flags.
inline constexpr int kClipboardButton = 1;
inline constexpr int kChiselButton = 8;
inline constexpr int kRecessedButton = 16;
inline constexpr int kDropShadow = 32;
inline constexpr int kIconButton = 128;
inline constexpr int kPlainButton = 256;
inline constexpr int kBevelledButton = 512;
inline constexpr int kSunkenButton = 32768;

// Label orientations.
enum LabelOrientation {
  kLabelAbove = 0,
  kLabelLeft = 1,
  kLabelCentred = 2,
  kLabelRight = 3,
  kLabelBelow = 4
};

struct RipButtonStyle {
  int width = 0;
  int height = 0;
  int orientation = kLabelCentred;
  int flags = 0;
  int bevel = 0;
  int text = 15;
  int shadow = 0;
  int bright = 15;
  int dark = 8;
  int surface = 7;
  int underline = 15;
  int corner = 7;
};

// The text window's cells, 8 by 8 pixels: 80 columns and 43 rows.
inline constexpr int kLastTextColumn = 79;
inline constexpr int kLastTextRow = 42;

struct RipTextWindow {
  int left = 0;
  int top = 0;
  int right = kLastTextColumn;
  int bottom = kLastTextRow;
  bool wrap = true;
  // A window of all zeros hides plain text altogether.
  bool visible = true;
};

class RipCanvas {
 public:
  RipCanvas();

  // The picture a caller is left looking at, which take_image() hands over.
  // A file that clears the screen after what it drew and draws nothing more
  // (the bulletin's closing command does) leaves a black screen, which
  // tells the sysop nothing: then the picture is the screen as it stood just
  // before that clear, and cleared_at_end() is true.
  bool cleared_at_end() const { return before_reset_ != nullptr && !drawn_since_reset_; }
  // Whether the file cleared what it had drawn before it drew what the
  // picture shows, as the bulletin's first command clears its top text: a
  // caller never sees what went before that clear.
  bool cleared_before_the_picture() const {
    return clears_of_drawing_ > (cleared_at_end() ? 1 : 0);
  }
  // Hands over the picture; the canvas draws nothing after it.
  GdImage take_image();

  // Clears the screen and sets the text window back to the whole screen,
  // the cursor to its top left.
  void reset();
  // A new text window (in cells), the cursor at its top left.
  void set_text_window(const RipTextWindow& window);
  void set_xor_mode(bool xor_mode) { xor_mode_ = xor_mode; }
  // Style 0 to kUserLineStyle; thickness 1 or 3.
  void set_line_style(int style, int user_pattern, int thickness);
  // Pattern 0 to kLastFillPattern; colour 0 to 15.
  void set_fill_style(int pattern, int colour);
  void set_colour(int colour) { colour_ = colour; }
  // Scale 1 to 10 of the 8x8 font.
  void set_font_style(bool vertical, int scale);
  void set_button_style(const RipButtonStyle& style) { button_style_ = style; }
  const RipButtonStyle& button_style() const { return button_style_; }

  // A filled bar in the fill style.
  void bar(const RipBox& corners);
  // A line in the colour, line style and write mode.
  void line(const RipBox& ends);
  // A plain button of the button style, with its label.
  void button(const RipBox& corners, std::string_view label);

  // Plain text, printed in the text window light grey on black; ANSI escape
  // sequences are passed over.
  void print(std::string_view text);
  // The cursor to the start of the next row, the window's text moving up a
  // row at its bottom.
  void new_line();

 private:
  void stroke(gdImagePtr target, const RipBox& ends, int colour);
  void draw_bevel(const RipBox& box, int size);
  void draw_sunken_edge(const RipBox& box);
  void draw_label(const RipBox& box, std::string_view label);
  void draw_text(int x, int y, std::string_view text, int colour);
  void put_character(unsigned char c);

  GdImage image_;
  // The screen as the last clear that came after some drawing found it.
  GdImage before_reset_;
  bool drawn_since_reset_ = false;
  // The clears that came after some drawing.
  int clears_of_drawing_ = 0;
  // The 8x8 tile of a patterned fill. libgd keeps a pointer to it in image_,
  // so it lives as long as the canvas, and take_image() takes that pointer
  // out of the picture it hands over.
  GdImage tile_;
  int colour_ = 15;
  bool xor_mode_ = false;
  int line_pattern_ = 0xFFFF;
  int thickness_ = 1;
  int fill_pattern_ = kSolidFill;
  int fill_colour_ = 15;
  bool vertical_text_ = false;
  int font_scale_ = 1;
  RipTextWindow window_;
  int column_ = 0;
  int row_ = 0;
  RipButtonStyle button_style_;
};

}  // namespace quorveld
