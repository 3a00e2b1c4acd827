// A POSIX terminal that is not set to UTF-8 reads 0x80 to 0x9F as C1
// controls: 0x9B starts a control sequence as ESC [ does.
#include "base/visible_text.h"

namespace quorveld {

const bool kConsoleMayTakeC1AsControl = true;

}  // namespace quorveld
