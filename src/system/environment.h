// The program's environment, as the shell that started it set it.
#pragma once

#include <optional>
#include <string>

namespace quorveld {

// The value of the variable `name`, or nothing where it is not set.
std::optional<std::string> environment_variable(const std::string& name);

}  // namespace quorveld
