// The ASCII bulletin: a double box of code-page-437 lines, 71 columns wide,
// holding the centred titles and the period in an upper inner box and the
// seven centred totals in a lower one. The period row is padded by five
// spaces on each side, not centred. The sysop's top and bottom texts stand
// above and below it; the bottom text has no line end after it.
#pragma once

#include <string>

#include "bulletins/named_fields.h"

namespace quorveld {

// The whole file's bytes, DOS line ends included.
std::string write_ascii_bulletin(const NamedFields& fields);

}  // namespace quorveld
