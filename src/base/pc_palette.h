// The PC's 16 text colours and the 8 colours of ANSI (and RIPscrip's EGA
// palette) with a brightness. The PC numbers the primaries blue, green, red
// (bits 0 to 2) and ANSI red, green, blue, so blue is 1 on a PC and 4 in ANSI,
// and red the other way round; bit 3 of a PC colour is the brightness.
#pragma once

#include <array>

namespace quorveld {

struct AnsiColour {
  int index = 0;  // 0 black to 7 white: SGR 30 + index, or 90 + index when bright
  bool bright = false;
  constexpr bool operator==(const AnsiColour&) const = default;
};

// The ANSI colour of each PC colour, 0 to 15, four to a row as the PC
// palette is usually drawn.
// clang-format off
inline constexpr std::array<AnsiColour, 16> kAnsiOfPcColour = {{
    {0, false}, {4, false}, {2, false}, {6, false},
    {1, false}, {5, false}, {3, false}, {7, false},
    {0, true},  {4, true},  {2, true},  {6, true},
    {1, true},  {5, true},  {3, true},  {7, true},
}};
// clang-format on

// The PC colour (0 to 15) of an ANSI colour whose index is 0 to 7.
constexpr int pc_colour(AnsiColour colour) {
  for (int pc = 0; pc < static_cast<int>(kAnsiOfPcColour.size()); ++pc) {
    if (kAnsiOfPcColour[pc] == colour) {
      return pc;
    }
  }
  return 0;
}

// Each of the 16 ANSI colours has exactly one PC colour, so the table reads
// both ways.
constexpr bool palette_reads_both_ways() {
  for (int pc = 0; pc < static_cast<int>(kAnsiOfPcColour.size()); ++pc) {
    if (pc_colour(kAnsiOfPcColour[pc]) != pc) {
      return false;
    }
  }
  return true;
}
static_assert(palette_reads_both_ways());
static_assert(pc_colour({4, false}) == 1 && pc_colour({1, true}) == 12);

}  // namespace quorveld
