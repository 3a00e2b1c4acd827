// The folder of a bulletin on Linux, as the replace uses it: the lock a run
// holds it with, the flush of its entries, the renames in it, and the
// removal of what a killed run left there.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "system/posix_files.h"

namespace quorveld {

// Removes what a run that was killed left of its staged files for the
// bulletin `name`: only names of this program's pattern, only regular files,
// only those of the user or of the bulletin's owner. The folder's lock is
// held, so no other run is writing one of them now.
void remove_leftovers(int folder, std::string_view name, uid_t bulletin_owner);

// Flushes the entries of the folder open for reading as `fd`; a file system
// that cannot flush a folder, or is read-only, needs nothing flushed.
// Returns 0 or the error number.
int fsync_folder(int fd);

// The same for the folder open as a path, `folder`.
int flush_folder(int folder);

// A folder held with flock while bulletins are written in it. flock locks
// conflict between two opens even in one process, so each folder is opened
// and locked once, however many of the run's bulletins it holds.
struct HeldFolder {
  FileDescriptor fd{-1};
  dev_t device = 0;
  ino_t inode = 0;
};

// Holds the folder open as `folder`; *held is null where the user may not
// read the folder, which then goes without (a run that finds its bulletins
// held, and the rename that never replaces a file that appeared, still keep
// two runs apart). Returns 0 or the error number, EWOULDBLOCK for a folder
// another holds.
int hold_folder(int folder, std::shared_ptr<HeldFolder>* held);

// renameat2 with `flags` in the folder open as `folder`; a plain rename (no
// flags) goes by renameat, which every file system has. Returns 0 or the
// error number.
int rename_files(int folder, const std::string& from, const std::string& to, unsigned flags);

// Whether a file system refused a rename's flags (or the kernel the call).
inline bool cannot_rename_so(int error) {
  return error == EINVAL || error == ENOSYS;
}

}  // namespace quorveld
