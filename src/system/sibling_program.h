// Programs that are built and installed beside this one.
#pragma once

#include <string>
#include <vector>

#include "base/status.h"

namespace quorveld {

// Replaces this process by the program `name` in the folder this program
// was started from, giving it `arguments` (without its name). Returns only
// when that fails: *missing says there is no such program there.
Status run_sibling_program(const std::string& name, const std::vector<std::string>& arguments,
                           bool* missing);

}  // namespace quorveld
