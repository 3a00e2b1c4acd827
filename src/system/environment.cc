/*
 * Looks up environment variables, telling one that is set but empty from one unset.
 */
#include "system/environment.h"

#include <cstdlib>

namespace quorveld {

std::optional<std::string> environment_variable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace quorveld
