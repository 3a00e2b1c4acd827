// Writing on a POSIX system, shared by the files that reach the system.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace quorveld {

// Writes all of `bytes` to `fd` where it stands, going on after an
// interrupted or short write. Returns 0, or the error number of the write
// that failed; *written, where given, is whether any byte went.
inline int write_all(int fd, std::string_view bytes, bool* written = nullptr) {
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return put < 0 ? errno : EIO;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
    if (written != nullptr) {
      *written = true;
    }
  }
  return 0;
}

}  // namespace quorveld
