// The folder of a bulletin on Linux (posix_folders.h).
#include "system/posix_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "system/posix_locks.h"

namespace quorveld {

void remove_leftovers(int folder, std::string_view name, uid_t bulletin_owner) {
  // A separate opening gives the listing its own read position, and closedir closes it without
  // touching the caller's descriptor.
  int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) {
    return;
  }
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  while (struct dirent* entry = ::readdir(entries)) {
    struct stat info;
    // The name alone is not enough: links, folders and files of anyone but this user or the
    // bulletin's owner stay.
    if (is_staged_name(entry->d_name, name) &&
        ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && (info.st_uid == ::geteuid() || info.st_uid == bulletin_owner)) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

int fsync_folder(int fd) {
  // EINVAL, from a file system that cannot sync a folder, and EROFS count as success.
  return ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS ? errno : 0;
}

int flush_folder(int folder) {
  FileDescriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.get() < 0) {
    return 0;  // a folder the user may not read: the system flushes it in its time
  }
  return fsync_folder(readable.get());
}

// A flock belongs to one opening of a folder, so a second opening in this process would be
// refused; callers with the same device and inode share one HeldFolder instead, and the weak
// pointers never prolong a hold.
int hold_folder(int folder, std::shared_ptr<HeldFolder>* held) {
  static std::vector<std::weak_ptr<HeldFolder>> held_folders;
  struct stat info;
  if (::fstat(folder, &info) != 0) {
    return errno;
  }
  std::erase_if(held_folders, [](const std::weak_ptr<HeldFolder>& one) { return one.expired(); });
  for (const std::weak_ptr<HeldFolder>& one : held_folders) {
    std::shared_ptr<HeldFolder> same = one.lock();
    if (same && same->device == info.st_dev && same->inode == info.st_ino) {
      *held = std::move(same);
      return 0;
    }
  }
  auto fresh = std::make_shared<HeldFolder>();
  fresh->fd = FileDescriptor(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Success with an empty *held means the folder could not be opened and is not locked.
  if (fresh->fd.get() < 0) {
    held->reset();
    return 0;
  }
  if (int error = take_flock(fresh->fd.get())) {
    return error;
  }
  fresh->device = info.st_dev;
  fresh->inode = info.st_ino;
  // Listed only once locked, so a failed attempt is never shared.
  held_folders.push_back(fresh);
  *held = std::move(fresh);
  return 0;
}

int rename_files(int folder, const std::string& from, const std::string& to, unsigned flags) {
  // Only a rename with flags needs renameat2; syscall() reports its failure through errno too.
  int done = flags == 0 ? ::renameat(folder, from.c_str(), folder, to.c_str())
                        : static_cast<int>(::syscall(SYS_renameat2, folder, from.c_str(), folder,
                                                     to.c_str(), flags));
  return done == 0 ? 0 : errno;
}

}  // namespace quorveld
