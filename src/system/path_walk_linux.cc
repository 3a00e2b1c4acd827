// The walk of a bulletin's path on Linux: one name at a time, with each
// symbolic link on the way held to the link rule before it is followed.
#include <dirent.h>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "system/native_files.h"
#include "system/posix_files.h"

namespace quorveld {
namespace {

// As many links as Linux follows on one path.
constexpr int kMostLinks = 40;

// A symbolic link is followed when it belongs to the user or to its folder's
// owner, or when nobody else may write to its folder: otherwise another
// account could plant a link and have this run overwrite any file the user
// may write.
bool link_is_trusted(int folder_fd, const struct stat& link) {
  struct stat folder;
  if (::fstat(folder_fd, &folder) != 0) {
    return false;
  }
  bool shared = (folder.st_mode & (S_IWOTH | S_ISVTX)) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Splits off the first name of `rest`, dropping the slashes before it.
std::string first_name(std::string* rest) {
  std::size_t start = rest->find_first_not_of('/');
  if (start == std::string::npos) {
    rest->clear();
    return "";
  }
  std::size_t end = rest->find('/', start);
  std::string name = rest->substr(start, end == std::string::npos ? end : end - start);
  rest->erase(0, end == std::string::npos ? rest->size() : end);
  return name;
}

// The root folder, found by climbing from the current folder rather than
// opened by the name "/": an emulator running this program for another
// machine (qemu-user) takes absolute names to its own root of that
// machine's files, while names relative to an open folder reach the real
// ones. Where the climb cannot go on, "/" is opened after all.
FileDescriptor open_root() {
  FileDescriptor folder(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (int depth = 0; folder.get() >= 0 && depth < PATH_MAX / 2; ++depth) {
    FileDescriptor parent(::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat here, above;
    if (parent.get() < 0 || ::fstat(folder.get(), &here) != 0 ||
        ::fstat(parent.get(), &above) != 0) {
      break;
    }
    if (here.st_dev == above.st_dev && here.st_ino == above.st_ino) {
      return folder;
    }
    folder = std::move(parent);
  }
  return FileDescriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

FileDescriptor open_root_for(const std::string& path) {
  return path.starts_with('/') ? open_root()
                               : FileDescriptor(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Reads the link `name` in `folder` into the front of `rest`, if the link is
// trusted; returns the error number otherwise.
int follow_link(FileDescriptor& folder, const std::string& name, const struct stat& link,
                std::string* rest, bool* planted) {
  if (!link_is_trusted(folder.get(), link)) {
    *planted = true;
    return ELOOP;
  }
  char target[PATH_MAX];
  ssize_t length = ::readlinkat(folder.get(), name.c_str(), target, sizeof target);
  if (length < 0) {
    return errno;
  }
  if (length == 0 || static_cast<std::size_t>(length) >= sizeof target) {
    return ENAMETOOLONG;
  }
  std::string followed(target, static_cast<std::size_t>(length));
  if (followed.starts_with('/')) {
    folder = open_root();
    if (folder.get() < 0) {
      return errno;
    }
  }
  *rest = followed + (rest->empty() ? "" : "/" + *rest);
  return 0;
}

}  // namespace

int find_place(const std::string& path, Place* place, bool* planted) {
  *planted = false;
  FileDescriptor folder = open_root_for(path);
  if (folder.get() < 0) {
    return errno;
  }
  std::string rest = path;
  int links = 0;
  for (;;) {
    std::string name = first_name(&rest);
    if (name.empty()) {
      // Nothing but slashes was left: the path ends with one, so it names a
      // folder.
      return path.empty() ? ENOENT : EISDIR;
    }
    // A name followed by a slash is a folder's, even when nothing follows.
    bool last = rest.empty();
    if (last && (name == "." || name == "..")) {
      return EISDIR;
    }
    if (!last && name == ".") {
      continue;
    }
    struct stat entry;
    bool is_link = name != ".." &&
                   ::fstatat(folder.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
                   S_ISLNK(entry.st_mode);
    if (is_link) {
      if (++links > kMostLinks) {
        return ELOOP;
      }
      if (int error = follow_link(folder, name, entry, &rest, planted)) {
        return error;
      }
      continue;
    }
    if (last) {
      place->folder = std::move(folder);
      place->name = name;
      return 0;
    }
    FileDescriptor next(
        ::openat(folder.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) {
      return errno;
    }
    folder = std::move(next);
  }
}

}  // namespace quorveld
