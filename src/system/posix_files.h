// What the Linux file code shares between its files: an owned descriptor,
// a file's id, and the walk of a bulletin's path one name at a time.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "system/file_system.h"

namespace quorveld {

// A descriptor closed when the object goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset(other.release());
    }
    return *this;
  }
  ~FileDescriptor() { reset(-1); }
  void reset(int fd) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = fd;
  }
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

inline FileId id_of(const struct stat& info) {
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Where a bulletin's path leads: the folder its file is in (open as a path,
// for the *at calls) and the file's name there.
struct Place {
  FileDescriptor folder{-1};
  std::string name;
};

// Walks `path` one name at a time, never letting the system follow a link:
// each link met, as a folder on the way or as the last name, is followed
// here only when it belongs to the user or to its folder's owner, or when
// nobody else may write to its folder. Returns 0 or the error number;
// `planted` tells a refused link.
int find_place(const std::string& path, Place* place, bool* planted);

// The names of this program's staged files for the bulletin `name`:
// ".NAME.quorveld-" and six letters or digits, a new one each time.
std::string staged_name(std::string_view name);
bool is_staged_name(std::string_view candidate, std::string_view name);

// Whether a staged file's name for the bulletin `name` fits in a folder; a
// missing bulletin whose does not cannot be made.
bool staged_name_fits(std::string_view name);

// A new file of the staged pattern beside a bulletin, marked for an
// interrupt to remove (posix_removals.h) until the mark is let go.
struct StagedFile {
  FileDescriptor fd{-1};
  std::string name;
  struct stat made = {};
  int mark = -1;
};

// Makes a staged file for the bulletin `name` in the folder open as
// `folder`, with `mode` under the umask, and marks it, with interrupts held
// off between the two, so that no interrupt leaves it behind. Returns 0 or
// the error number of the failed try.
int make_staged_file(int folder, std::string_view name, mode_t mode, StagedFile* staged);
inline constexpr const char* kStagedNameTooLong =
    "the name of a staged file beside it would be too long";

// Why a bulletin behind a refused link does not open.
inline constexpr const char* kPlantedLink =
    "a symbolic link in a folder others may write to, made by neither you nor the folder's owner";

}  // namespace quorveld
