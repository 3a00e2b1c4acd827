// What only trying tells of writing a bulletin on Linux (BulletinOutlook,
// file_system.h): the run's flocks are tried and let go, a record lock is
// looked for, a new file is made as the run makes its staged file and given
// what decides access as the run gives it, then let go, and the room is what
// statvfs tells.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "system/bulletin_file.h"
#include "system/native_files.h"
#include "system/posix_access.h"
#include "system/posix_files.h"
#include "system/posix_locks.h"
#include "system/posix_removals.h"

namespace quorveld {
namespace {

// Another holder of the flock the run would take on `fd`, in the run's
// words; empty where there is none.
std::string held_elsewhere(int fd, bool folder) {
  int error = try_flock(fd);
  return error == EWOULDBLOCK ? held_reason(std::strerror(error), folder) : "";
}

// A file system that counts no inodes (btrfs) never runs out of them.
void look_at_room(int folder, BulletinOutlook::Room* room) {
  struct statvfs space;
  struct stat info;
  if (::fstatvfs(folder, &space) != 0 || ::fstat(folder, &info) != 0) {
    return;
  }
  room->known = true;
  room->device = static_cast<std::uint64_t>(info.st_dev);
  room->block_size = space.f_frsize > 0 ? space.f_frsize : space.f_bsize > 0 ? space.f_bsize : 1;
  room->free_blocks = space.f_bavail;
  room->free_inodes = space.f_files == 0 ? UINT64_MAX : space.f_favail;
  room->full = std::strerror(ENOSPC);
}

// A new file made in `folder` as the run makes the staged file of the
// bulletin `name` (open as `fd`, with `info`), and given what decides
// access to it as the run gives it: unnamed (O_TMPFILE) where the file
// system makes such files, else under a staged name, removed again at once.
// Returns what it could not be given, in the run's words.
std::string refusal_of_a_new_file(int folder, std::string_view name, int fd,
                                  const struct stat& info) {
  std::vector<Attribute> attributes;
  if (read_attributes(fd, &attributes) != 0) {
    return "";
  }
  StagedFile staged;
  staged.fd = FileDescriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (staged.fd.get() < 0 && ((errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) ||
                              make_staged_file(folder, name, 0600, &staged) != 0)) {
    return "";
  }
  std::string refusal;
  static_cast<void>(give_what_decides_access(staged.fd.get(), info, attributes, &refusal));
  if (!staged.name.empty()) {
    ::unlinkat(folder, staged.name.c_str(), 0);  // or the next run removes it
    unmark_for_removal(staged.mark);
  }
  return refusal;
}

}  // namespace

// As a run opens a bulletin: the bulletin's flock first, then its folder's,
// which is held only for a regular file or a missing one.
void look_ahead_natively(const std::string& path, BulletinOutlook* outlook) {
  Place place;
  bool planted = false;
  if (find_place(path, &place, &planted) != 0) {
    return;
  }
  const int folder = place.folder.get();
  look_at_room(folder, &outlook->room);
  struct stat info;
  bool missing = ::fstatat(folder, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0;
  if (!missing && !S_ISREG(info.st_mode)) {
    return;
  }
  FileDescriptor bulletin(-1);
  if (!missing) {
    bulletin = FileDescriptor(
        ::openat(folder, place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (bulletin.get() < 0 || ::fstat(bulletin.get(), &opened) != 0 ||
        opened.st_ino != info.st_ino || opened.st_dev != info.st_dev) {
      return;
    }
    outlook->held = held_elsewhere(bulletin.get(), false);
    if (record_locked_elsewhere(bulletin.get())) {
      outlook->held_in_place = held_reason(std::strerror(EAGAIN), false);
    }
    outlook->blocks_held =
        static_cast<std::uint64_t>(info.st_blocks) * 512 / outlook->room.block_size;
  }
  FileDescriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (outlook->held.empty() && listing.get() >= 0) {
    outlook->held = held_elsewhere(listing.get(), true);
  }
  if (!missing && outlook->held.empty()) {
    outlook->new_file_refusal = refusal_of_a_new_file(folder, place.name, bulletin.get(), info);
  }
}

}  // namespace quorveld
