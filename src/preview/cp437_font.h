// The 8x8 code-page-437 font of the IBM PC's 50-row text mode, as libgd fonts.
// The glyphs are taken from libansilove, which carries the font: its binary
// loader draws all 256 characters once, and the picture is read back.
#pragma once

#include <gd.h>

namespace quorveld {

// The font magnified `scale` times (1 to 10; other values give 1), for
// gdImageChar and gdImageCharUp. It lives as long as the program. A font
// that could not be read draws nothing.
gdFontPtr cp437_font_8x8(int scale);

}  // namespace quorveld
