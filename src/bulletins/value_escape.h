// How the texts a bulletin shows are written into it.
#pragma once

namespace quorveld {

enum class ValueEscape {
  kNone,  // as they are, byte for byte
  kRip,   // as the RIP bulletin writes the texts of its buttons (rip_button_text)
};

}  // namespace quorveld
