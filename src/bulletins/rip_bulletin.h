// The RIP bulletin: fixed RIPscrip commands for bars, frame lines and one text
// button for each title, the period and each total, coloured from the
// configuration's pairs translated into the 16-colour RIP palette.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "bulletins/named_fields.h"
#include "input/config.h"

namespace quorveld {

// One text button, with its line end: the text's colour, the box's colour,
// where it stands, the text.
inline constexpr std::string_view kRipButton =
    "!|1B000002007403%02X000F08%02X00000F07000000|1U1E%s0000<>%s<>\n";

// Closes the scene; written only after a bottom text. Its "|*" clears the
// caller's screen.
inline constexpr std::string_view kRipSceneEnd = "!|1K|*|#|#|#";

// Whether the RIP bulletin draws colour pair `pair` at all: it has no outer
// frame, so the ANSI outer frame's two pairs go unused.
constexpr bool rip_draws_pair(int pair) {
  return pair != kOuterFrameTopLeft && pair != kOuterFrameBottomRight;
}

// The Continue button's highlight is the box's colour moved into the
// bright half of the palette: this much higher.
inline constexpr int kRipBrightHalf = 8;

// A colour as the RIP bulletin writes it ("%02X"): at least two upper-case
// hexadecimal digits of the 16-bit value, so -1 is FFFF.
std::string rip_hex(int value);

// The palette number of an ANSI colour code under an attribute of 0 or 1;
// backgrounds never take the bright half. Other codes stay as they are.
std::int16_t rip_colour(std::int16_t attribute, std::int16_t code);

// The colour table as the RIP bulletin reads it. The walk goes over the
// ColourTable::kValues values: a value of 0 or 1 is taken as an attribute that translates the value
// after it, and the walk jumps past that pair; any other value is passed
// singly, so an attribute outside 0 and 1 shifts the walk by one.
std::array<std::int16_t, ColourTable::kValues> rip_palette(const ColourTable& colours);

// A text for a RIP button: "!", "|" and "\" would be read as commands there,
// so each gets a backslash before it.
std::string rip_button_text(std::string_view text);

// The whole file's bytes, DOS line ends included: the top text, the scene and
// its buttons, ending with the "Enter to Continue" button; the closing command
// that ends the scene comes only after a bottom text.
std::string write_rip_bulletin(const NamedFields& fields);

}  // namespace quorveld
