// The ANSI bulletin: the boxes of the ASCII bulletin, one column further
// left, on a coloured band with a shadow, 75 columns by 19 rows, each piece
// coloured by one of the configured colour pairs, which are written exactly
// as configured. Every row ends on a black background; the top and bottom
// texts each follow an attribute reset, and the bottom text has no line end.
#pragma once

#include <string>

#include "bulletins/named_fields.h"

namespace quorveld {

// The whole file's bytes, DOS line ends included.
std::string write_ansi_bulletin(const NamedFields& fields);

}  // namespace quorveld
