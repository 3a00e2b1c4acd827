// The byte that ends the data of a DOS text file, for the text reader and
// the block pass that looks for it on the log scanner's behalf.
#pragma once

namespace quorveld {

inline constexpr char kCtrlZ = 0x1A;

}  // namespace quorveld
