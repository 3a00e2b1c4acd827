/*
 * Builds an error message such as "open PATH: " plus strerror()'s text.
 */
#include "platform/status.h"

#include <cstring>

namespace quorveld {

Status Status::from_errno(const std::string& what, int error_number) {
  return Status::error(what + ": " + std::strerror(error_number));
}

}  // namespace quorveld
