// What a console or a batch job's log may be shown of a text that came from
// outside (a path, a line of the configuration). A control byte would reach a
// terminal or a printer as a command: C0 and DEL, and C1 (0x80 to 0x9F),
// which a terminal that is not set to UTF-8 reads as the start of a control
// sequence. Each shows as '?'; every other byte passes unchanged.
#pragma once

#include <string>
#include <string_view>

namespace quorveld {

constexpr char visible_glyph(char glyph) {
  const auto byte = static_cast<unsigned char>(glyph);
  bool control = byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
  return control ? '?' : glyph;
}

inline std::string visible_text(std::string_view text) {
  std::string shown(text);
  for (char& glyph : shown) {
    glyph = visible_glyph(glyph);
  }
  return shown;
}

}  // namespace quorveld
