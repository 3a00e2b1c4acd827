// Draws a RIPscrip 1.54 scene as a RIP terminal shows it: a 640x350 picture in
// the 16 colours of the EGA, text in the terminal's 8x8 code-page-437 font.
// This is the command reader; RipCanvas draws what it reads. The commands of
// the bulletin are drawn (reset and text window, write mode, line and fill
// style, bars, lines, colours, button style and buttons, font style,
// mouse-field clearing, end of scene); lines that are not RIP commands are
// printed in the text window as the terminal prints plain text. A command
// that is unknown, cut off or malformed is skipped and named in the notes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "preview/gd_image.h"
#include "preview/rip_canvas.h"

namespace quorveld {

// A colour number outside the 16 of the palette, and the colour the picture
// draws it in: a guess at what a caller's terminal shows.
struct ColourGuess {
  int colour;
  int drawn;
  bool operator==(const ColourGuess&) const = default;
};

struct RipPicture {
  // A palette image whose colour index i is EGA colour i.
  GdImage image;
  // What was skipped or drawn differently, one sentence each.
  std::vector<std::string> notes;
  // Whether the file clears the screen at its end, after what it drew; the
  // image is then the screen just before that clear.
  bool cleared_at_end = false;
  // Whether the file cleared what it had drawn before what the image shows
  // (the top text, which the bulletin's first command clears).
  bool cleared_before_the_picture = false;
  // Each colour drawn as a guess, once, in the order first met.
  std::vector<ColourGuess> guessed_colours;
};

RipPicture render_rip(std::string_view bytes);

}  // namespace quorveld
