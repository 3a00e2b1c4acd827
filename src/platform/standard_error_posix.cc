/*
 * Writes bytes to standard error, resuming after interruptions and short writes; other failures
 * are dropped, since the caller gets no result.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/standard_error.h"

namespace quorveld {

void write_standard_error(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = ::write(STDERR_FILENO, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace quorveld
