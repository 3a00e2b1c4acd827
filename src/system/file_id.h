// Which file a path names, whatever links or spellings lead there.
#pragma once

#include <cstdint>

namespace quorveld {

// Two paths name the same file when their ids are equal.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t index = 0;  // the inode on POSIX, the file index on Windows

  bool operator==(const FileId&) const = default;
};

}  // namespace quorveld
