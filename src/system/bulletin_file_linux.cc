// Bulletins on Linux: the calls BulletinFile makes (bulletin_file.h). A
// bulletin is locked with flock(LOCK_EX | LOCK_NB) when it is opened, and so
// is its folder, which needs no bulletin to exist: a second run fails to open
// it instead of interleaving with the first. Its new content is written
// whole to a staged file beside it, which renameat2(RENAME_EXCHANGE) swaps
// with it: the swap is atomic, and last night's content stays under the
// staged name until every bulletin is in. A missing bulletin appears only by
// the rename (RENAME_NOREPLACE) of its complete staged file.
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "system/interrupts.h"
#include "system/native_files.h"
#include "system/posix_access.h"
#include "system/posix_files.h"
#include "system/posix_folders.h"
#include "system/posix_locks.h"
#include "system/posix_removals.h"
#include "system/posix_write.h"

namespace quorveld {
namespace {

// How the staged file took the bulletin's place.
enum class Swap {
  kNone,
  kExchanged,  // last night's content is under the staged name
  kLinked,     // last night's content is under the kept name
  kCreated,    // there was no bulletin
  kReplaced,   // last night's content is gone: nothing could keep it
};

Status held_by_another_program(const std::string& path, int error, bool folder) {
  return Status::failure(Operation::kOpenForWriting, path,
                         held_reason(std::strerror(error), folder));
}

class LinuxBulletin final : public BulletinCalls {
 public:
  LinuxBulletin(std::string path, Place place, FileDescriptor fd, const struct stat& info,
                std::shared_ptr<HeldFolder> folder_lock)
      : path_(std::move(path)),
        folder_(std::move(place.folder)),
        name_(std::move(place.name)),
        fd_(std::move(fd)),
        missing_(fd_.get() < 0),
        info_(info),
        folder_lock_(std::move(folder_lock)) {}

  std::optional<FileId> id() const override {
    return missing() ? std::nullopt : std::optional<FileId>(id_of(info_));
  }
  bool missing() const override { return missing_; }

  std::string why_in_place() override {
    if (missing()) {
      return "";
    }
    struct stat folder;
    if (::fstat(fd_.get(), &info_) != 0 || ::fstat(folder_.get(), &folder) != 0) {
      return std::strerror(errno);
    }
    std::vector<std::string> names;
    if (S_ISREG(info_.st_mode)) {
      if (int error = read_attributes(fd_.get(), &attributes_)) {
        return std::string("its extended attributes could not be read (") + std::strerror(error) +
               ")";
      }
      for (const Attribute& attribute : attributes_) {
        names.push_back(attribute.name);
      }
    }
    return why_written_in_place(info_, folder, name_, names);
  }

  void remove_leftovers() override {
    quorveld::remove_leftovers(folder_.get(), name_, missing() ? ::geteuid() : info_.st_uid);
  }

  // Where the file system has no room for the staged file (no free inode,
  // too little space), the bulletin is written in place, into the space it
  // holds already.
  Status write_staged(std::string_view bytes, std::string* in_place) override {
    FileDescriptor staged(-1);
    int error = make_staged(&staged);
    if (error == EACCES || error == EPERM || error == EROFS) {
      *in_place = no_new_file_reason(std::strerror(error));
      return Status::success();
    }
    if (error == 0) {
      error = write_all(staged.get(), bytes);
    }
    if (error == 0 && !missing()) {
      error = give_what_decides_access(staged.get(), info_, attributes_, in_place);
    }
    if (error == 0 && in_place->empty() && ::fsync(staged.get()) != 0) {
      error = errno;
    }
    if (error == ENOSPC || error == EDQUOT) {
      remove_staged();
      *in_place = no_room_reason(std::strerror(error));
      return Status::success();
    }
    if (error != 0) {
      return Status::from_errno(Operation::kWrite, path_, error);
    }
    if (!in_place->empty()) {
      remove_staged();
      return Status::success();
    }
    if (::close(staged.release()) != 0) {
      return Status::from_errno(Operation::kClose, path_, errno);
    }
    return Status::success();
  }

  // Through a descriptor of its own, for reading, that must reach the same
  // file; bulletins are small, and one far beyond their size is not kept.
  bool read_last_night(std::string* bytes) override {
    constexpr off_t kLargestKept = off_t{64} << 20;
    FileDescriptor readable(
        ::openat(folder_.get(), name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (readable.get() < 0 || ::fstat(readable.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_dev != info_.st_dev || info.st_ino != info_.st_ino || info.st_size > kLargestKept) {
      return false;
    }
    bytes->assign(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes->size()) {
      ssize_t got = ::pread(readable.get(), bytes->data() + done, bytes->size() - done,
                            static_cast<off_t>(done));
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got <= 0) {
        return false;
      }
      done += static_cast<std::size_t>(got);
    }
    return true;
  }

  Status swap_in(bool* reversible, bool*) override {
    int error = missing() ? appear() : exchange();
    *reversible = swap_ != Swap::kReplaced;
    return error == 0 ? Status::success() : Status::from_errno(Operation::kWrite, path_, error);
  }

  Status swap_back() override {
    int error = 0;
    switch (swap_) {
      case Swap::kExchanged:
        error = rename_files(folder_.get(), staged_, name_, RENAME_EXCHANGE);
        if (error == 0) {
          mark_staged(staged_inode_);
        }
        break;
      case Swap::kLinked:
        error = rename_files(folder_.get(), kept_, name_, 0);
        if (error == 0) {
          forget(&kept_, &kept_mark_);
        }
        break;
      case Swap::kCreated:
        error = disappear();
        break;
      case Swap::kNone:
      case Swap::kReplaced:
        return Status::failure(Operation::kWrite, path_, "last night's content was not kept");
    }
    if (error == 0) {
      swap_ = Swap::kNone;
    }
    return error == 0 ? Status::success() : Status::from_errno(Operation::kWrite, path_, error);
  }

  Status flush_folder() override {
    int error =
        folder_lock_ ? fsync_folder(folder_lock_->fd.get()) : quorveld::flush_folder(folder_.get());
    return error == 0 ? Status::success() : Status::from_errno(Operation::kWrite, path_, error);
  }

  Status write_in_place(std::string_view bytes, bool* changed) override {
    int error = overwrite(bytes, changed);
    return error == 0 ? Status::success() : Status::from_errno(Operation::kWrite, path_, error);
  }

  // The name goes before its mark, so an interrupt between the two finds
  // nothing to remove.
  void remove_staged() override {
    for (auto [name, mark] : {std::pair{&staged_, &staged_mark_}, std::pair{&kept_, &kept_mark_}}) {
      if (!name->empty()) {
        remove_name(*name);
      }
      forget(name, mark);
    }
  }

  std::vector<std::string> left_behind() const override { return left_behind_; }

  // The record lock goes after last night's content was read, as closing
  // that descriptor would have let it go. Devices and pipes take none.
  Status hold_for_writing_in_place() override {
    int error = S_ISREG(info_.st_mode) ? take_record_lock(fd_.get()) : 0;
    return held_by_a_record_lock(error) ? held_by_another_program(path_, error, false)
                                        : Status::success();
  }

  void release() override {
    fd_.reset(-1);
    folder_lock_.reset();
  }

 private:
  // A new bulletin gets the permissions any new file gets under the umask;
  // another gets the bulletin's later.
  int make_staged(FileDescriptor* staged) {
    StagedFile made;
    if (int error = make_staged_file(folder_.get(), name_, missing() ? 0666 : 0600, &made)) {
      return error;
    }
    *staged = std::move(made.fd);
    staged_ = std::move(made.name);
    staged_inode_ = made.made.st_ino;
    staged_device_ = made.made.st_dev;
    staged_mark_ = made.mark;
    return 0;
  }

  void mark_staged(ino_t inode) {
    unmark_for_removal(staged_mark_);
    staged_mark_ = mark_for_removal(folder_.get(), staged_, staged_device_, inode);
  }

  static void forget(std::string* name, int* mark) {
    unmark_for_removal(*mark);
    *mark = -1;
    name->clear();
  }

  // The staged file takes the missing bulletin's name, and never a name
  // that another file took meanwhile: RENAME_NOREPLACE, or a hard link
  // (which never replaces) where the file system has no such rename. Where
  // it has no hard links either, a plain rename follows a look that the name
  // is still free, which the folder's lock keeps true against other runs.
  int appear() {
    int error = rename_files(folder_.get(), staged_, name_, RENAME_NOREPLACE);
    if (cannot_rename_so(error)) {
      error = ::linkat(folder_.get(), staged_.c_str(), folder_.get(), name_.c_str(), 0) == 0
                  ? 0
                  : errno;
      if (error == 0) {
        remove_name(staged_);
      } else if (error == EPERM || error == EOPNOTSUPP || error == EMLINK) {
        error = rename_if_free();
      }
    }
    if (error != 0) {
      return error;
    }
    forget(&staged_, &staged_mark_);
    swap_ = Swap::kCreated;
    return 0;
  }

  int rename_if_free() {
    struct stat named;
    if (::fstatat(folder_.get(), name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0) {
      return EEXIST;
    }
    return errno != ENOENT ? errno : rename_files(folder_.get(), staged_, name_, 0);
  }

  // The bulletin made by appear() goes again, if it is still that file.
  int disappear() {
    struct stat named;
    if (::fstatat(folder_.get(), name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno;
    }
    if (named.st_ino != staged_inode_) {
      return EEXIST;
    }
    return ::unlinkat(folder_.get(), name_.c_str(), 0) == 0 ? 0 : errno;
  }

  // The staged file and the bulletin change names. Where the file system
  // cannot, last night's content is first given another name (a hard link)
  // and the staged file renamed over the bulletin; where it cannot even do
  // that, the rename goes alone and last night's is not kept.
  int exchange() {
    int error = rename_files(folder_.get(), staged_, name_, RENAME_EXCHANGE);
    if (error == 0) {
      swap_ = Swap::kExchanged;
      mark_staged(info_.st_ino);
      return 0;
    }
    if (!cannot_rename_so(error)) {
      return error;
    }
    bool kept = keep_last_night();
    error = rename_files(folder_.get(), staged_, name_, 0);
    if (error != 0) {
      remove_kept();
      return error;
    }
    forget(&staged_, &staged_mark_);
    swap_ = kept ? Swap::kLinked : Swap::kReplaced;
    return 0;
  }

  bool keep_last_night() {
    for (int tries = 0; tries < 100; ++tries) {
      std::string name = staged_name(name_);
      if (::linkat(folder_.get(), name_.c_str(), folder_.get(), name.c_str(), 0) == 0) {
        kept_ = name;
        kept_mark_ = mark_for_removal(folder_.get(), kept_, info_.st_dev, info_.st_ino);
        return true;
      }
      if (errno != EEXIST) {
        return false;
      }
    }
    return false;
  }

  void remove_kept() {
    if (!kept_.empty()) {
      remove_name(kept_);
      forget(&kept_, &kept_mark_);
    }
  }

  // A name that stays is kept for the run to tell.
  void remove_name(const std::string& name) {
    if (::unlinkat(folder_.get(), name.c_str(), 0) != 0 && errno != ENOENT) {
      left_behind_.push_back(name + " (" + std::strerror(errno) + ")");
    }
  }

  // As before a staged file was possible: the space is reserved without
  // changing the file's size or content, so a full disk fails before
  // anything is changed (a file system that cannot reserve space says so,
  // and the bytes go without); then the bytes are written from the start and
  // the file cut to their length. A device or a pipe takes the bytes where
  // it stands.
  int overwrite(std::string_view bytes, bool* changed) {
    if (!S_ISREG(info_.st_mode)) {
      return write_all(fd_.get(), bytes, changed);
    }
    if (!bytes.empty() &&
        ::fallocate(fd_.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
      return errno;
    }
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) {
      return errno;
    }
    if (int error = write_all(fd_.get(), bytes, changed)) {
      return error;
    }
    *changed = true;
    if (::ftruncate(fd_.get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd_.get()) != 0) {
      return errno;
    }
    return 0;
  }

  std::string path_;
  FileDescriptor folder_;
  std::string name_;
  FileDescriptor fd_;  // the bulletin; none where it was missing
  bool missing_;
  struct stat info_;
  std::vector<Attribute> attributes_;  // the bulletin's, as stage() found them
  std::shared_ptr<HeldFolder> folder_lock_;
  Swap swap_ = Swap::kNone;
  std::string staged_;  // the staged file's name in the folder, while it has one
  ino_t staged_inode_ = 0;
  dev_t staged_device_ = 0;  // of the folder's file system, where the staged file is
  int staged_mark_ = -1;
  std::string kept_;  // the other name of last night's content, while it has one
  int kept_mark_ = -1;
  std::vector<std::string> left_behind_;
};

// Opens the bulletin at `place` and holds it, and its folder where it is a
// regular file or missing. A missing bulletin is only looked at: its folder
// must take a new file, and the staged file's longer name must fit. Returns
// a failure, or success with *bulletin null when the name changed meanwhile
// and the walk must go round again.
Status open_at_place(const std::string& path, Place& place,
                     std::unique_ptr<LinuxBulletin>* bulletin) {
  FileDescriptor fd(
      ::openat(place.folder.get(), place.name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info = {};
  if (fd.get() < 0) {
    int error = errno;
    if (error == ELOOP) {
      return Status::success();  // a link appeared since the walk
    }
    if (error != ENOENT) {
      return Status::from_errno(Operation::kOpenForWriting, path, error);
    }
    if (!staged_name_fits(place.name)) {
      return Status::failure(Operation::kOpenForWriting, path, kStagedNameTooLong);
    }
    if (::faccessat(place.folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
      return Status::from_errno(Operation::kOpenForWriting, path, errno);
    }
  } else if (int error = take_flock(fd.get())) {
    return error == EWOULDBLOCK ? held_by_another_program(path, error, false)
                                : Status::from_errno(Operation::kOpenForWriting, path, error);
  } else if (::fstat(fd.get(), &info) != 0) {
    return Status::from_errno(Operation::kOpenForWriting, path, errno);
  }
  std::shared_ptr<HeldFolder> folder_lock;
  if (fd.get() < 0 || S_ISREG(info.st_mode)) {
    if (int error = hold_folder(place.folder.get(), &folder_lock)) {
      return error == EWOULDBLOCK ? held_by_another_program(path, error, true)
                                  : Status::from_errno(Operation::kOpenForWriting, path, error);
    }
    // Still the file that was opened, or still missing: a file renamed over
    // it (by another run) or made meanwhile sends the walk round again.
    struct stat named;
    int looked = ::fstatat(place.folder.get(), place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW);
    bool same = fd.get() < 0
                    ? looked != 0 && errno == ENOENT
                    : looked == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino;
    if (!same) {
      return Status::success();
    }
  }
  *bulletin = std::make_unique<LinuxBulletin>(path, std::move(place), std::move(fd), info,
                                              std::move(folder_lock));
  return Status::success();
}

}  // namespace

Status open_native_bulletin(const std::string& path, std::unique_ptr<BulletinFile>* file) {
  for (int tries = 0; tries < 10; ++tries) {
    Place place;
    bool planted = false;
    int error = find_place(path, &place, &planted);
    if (error == ELOOP && !planted) {
      continue;
    }
    if (error != 0) {
      return planted ? Status::failure(Operation::kOpenForWriting, path, kPlantedLink)
                     : Status::from_errno(Operation::kOpenForWriting, path, error);
    }
    std::unique_ptr<LinuxBulletin> bulletin;
    Status opened = open_at_place(path, place, &bulletin);
    if (!opened.ok()) {
      return opened;
    }
    if (bulletin) {
      *file = std::make_unique<BulletinFile>(path, std::move(bulletin));
      return Status::success();
    }
  }
  return Status::from_errno(Operation::kOpenForWriting, path, EAGAIN);
}

}  // namespace quorveld
