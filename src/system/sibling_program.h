// Programs that are built and installed beside this one.
#pragma once

#include <string>
#include <vector>

#include "base/status.h"

namespace quorveld {

// Replaces this process by the program `name` in the folder this program
// was started from, giving it `arguments` (without its name). Returns only
// when that fails: with Operation::kFindProgram when there is no such
// program there, else with Operation::kStartProgram.
Status run_sibling_program(const std::string& name, const std::vector<std::string>& arguments);

}  // namespace quorveld
