// The Windows console turns every byte into a character through its code
// page before it looks for a control, and code page 437 has letters at 0x80
// to 0x9F (0x9A is the U-umlaut of MUELLER); so do the other OEM code pages.
#include "base/visible_text.h"

namespace quorveld {

const bool kConsoleMayTakeC1AsControl = false;

}  // namespace quorveld
