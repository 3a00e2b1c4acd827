// What a console or a batch job's log may be shown of a text that came from
// outside (a path, a line of the configuration). A control byte would reach a
// terminal or a printer as a command: C0 and DEL everywhere, and on POSIX C1
// (0x80 to 0x9F), which a terminal that is not set to UTF-8 reads as the
// start of a control sequence. Each shows as '?'; every other byte passes
// unchanged.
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

// Whether this system's console, and whatever shows its standard error, may
// take a C1 byte as a control. A POSIX terminal may; the Windows console
// reads every byte through its code page, in which 437 has letters there
// (0x9A is U-umlaut). One file for each system says which (visible_text_posix.cc,
// visible_text_windows.cc).
extern const bool kConsoleMayTakeC1AsControl;

inline char visible_glyph(char glyph) {
  const auto byte = static_cast<unsigned char>(glyph);
  return is_control_byte(byte) || (kConsoleMayTakeC1AsControl && is_c1_control(byte)) ? '?' : glyph;
}

inline std::string visible_text(std::string_view text) {
  std::string shown(text);
  for (char& glyph : shown) {
    glyph = visible_glyph(glyph);
  }
  return shown;
}

}  // namespace quorveld
