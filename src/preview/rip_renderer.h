// Draws a RIPscrip 1.54 scene as a RIP terminal shows it: a 640x350 picture in
// the 16 colours of the EGA, text in the terminal's 8x8 code-page-437 font.
// The commands of the bulletin are drawn (reset and text window, write mode,
// line and fill style, bars, lines, colours, button style and buttons, font
// style, mouse-field clearing, end of scene); lines that are not RIP commands
// are printed in the text window as the terminal prints plain text. A command
// that is unknown, cut off or malformed is skipped and named in the notes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "preview/gd_image.h"

namespace quorveld {

inline constexpr int kRipWidth = 640;
inline constexpr int kRipHeight = 350;

// The EGA's 16 colours as 0xRRGGBB, in palette order.
inline constexpr int kEgaPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct RipPicture {
  // A palette image whose colour index i is EGA colour i.
  GdImage image;
  // What was skipped or drawn differently, one sentence each.
  std::vector<std::string> notes;
};

RipPicture render_rip(std::string_view bytes);

}  // namespace quorveld
