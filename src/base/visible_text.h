// What a console or a batch job's log may be shown of a text that came from
// outside (a path, a line of the configuration). A control byte would reach a
// terminal or a printer as a command: C0 and DEL, and C1 (0x80 to 0x9F),
// which a terminal that is not set to UTF-8 reads as the start of a control
// sequence. Each shows as '?'; every other byte passes unchanged.
#pragma once

#include <string>
#include <string_view>

namespace quorveld {

// A control byte of ASCII: C0 (below a space) and DEL. No text of the
// configuration may hold one.
constexpr bool is_control_byte(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// A C1 control (0x80 to 0x9F), for a terminal that is not set to UTF-8;
// letters in code page 437.
constexpr bool is_c1_control(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F;
}

constexpr char visible_glyph(char glyph) {
  const auto byte = static_cast<unsigned char>(glyph);
  return is_control_byte(byte) || is_c1_control(byte) ? '?' : glyph;
}

inline std::string visible_text(std::string_view text) {
  std::string shown(text);
  for (char& glyph : shown) {
    glyph = visible_glyph(glyph);
  }
  return shown;
}

}  // namespace quorveld
