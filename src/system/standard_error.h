// The process's standard error, where a failed run leaves one line saying why.
#pragma once

#include <string_view>

namespace quorveld {

// Writes the bytes; when standard error cannot be written, nothing is lost
// that the exit code does not also say.
void write_standard_error(std::string_view bytes);

}  // namespace quorveld
