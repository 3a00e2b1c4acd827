// Bulletins on Linux. A bulletin is locked with flock(LOCK_EX | LOCK_NB) when
// it is opened, so a second run writing the same file fails to open it
// instead of interleaving with the first. Its new content is written whole
// to a staged file beside it, which is renamed over it (a rename is atomic:
// a reader, a crash or SIGKILL sees the old file or the new, never a mix);
// only a bulletin that cannot be replaced that way is written in place.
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
#include "system/posix_removals.h"
#include "system/posix_write.h"

namespace quorveld {
namespace {

// The names of this program's staged files for the bulletin `name`:
// ".NAME.quorveld-" and six letters or digits.
constexpr std::string_view kStagedMark = ".quorveld-";
constexpr std::size_t kStagedLetters = 6;

bool is_staged_name(std::string_view candidate, std::string_view name) {
  std::size_t prefix = 1 + name.size() + kStagedMark.size();
  if (candidate.size() != prefix + kStagedLetters || !candidate.starts_with('.') ||
      candidate.substr(1, name.size()) != name ||
      candidate.substr(1 + name.size(), kStagedMark.size()) != kStagedMark) {
    return false;
  }
  for (char c : candidate.substr(prefix)) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
      return false;
    }
  }
  return true;
}

std::string staged_name(std::string_view name) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kStagedLetters];
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t mixed = static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ull ^
                          static_cast<std::uint64_t>(::getpid());
    for (unsigned char& byte : random) {
      byte = static_cast<unsigned char>(mixed >>= 8);
    }
  }
  std::string staged = "." + std::string(name) + std::string(kStagedMark);
  for (unsigned char byte : random) {
    staged.push_back(kLetters[byte % (sizeof kLetters - 1)]);
  }
  return staged;
}

// Removes what a run that was killed left of its staged files for the
// bulletin `name`: only names of this program's pattern, only regular files,
// only those of the user or of the bulletin's owner. The bulletin's lock is
// held, so no other run is writing one of them now.
void remove_leftovers(int folder, std::string_view name, uid_t bulletin_owner) {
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
    if (is_staged_name(entry->d_name, name) &&
        ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && (info.st_uid == ::geteuid() || info.st_uid == bulletin_owner)) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

// Flushes the folder's entries (a rename) to the disk.
int flush_folder(int folder) {
  FileDescriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.get() < 0) {
    return 0;  // a folder the user may not read: the system flushes it in its time
  }
  if (::fsync(readable.get()) != 0 && errno != EINVAL && errno != EROFS) {
    return errno;
  }
  return 0;
}

// Whether no staged file can be made in a folder for this reason, so that
// the bulletin is written in place instead: the user may not write there, or
// the staged file's name would be too long.
bool no_file_can_be_made(int error) {
  return error == EACCES || error == EPERM || error == ENAMETOOLONG;
}

class PosixScreenFile final : public BulletinFile {
 public:
  PosixScreenFile(std::string path, Place place, int fd, const struct stat& info, bool created)
      : path_(std::move(path)),
        folder_(place.folder.release()),
        name_(std::move(place.name)),
        fd_(fd),
        info_(info),
        created_(created) {
    if (created_) {
      created_mark_ = mark_for_removal(folder_.get(), name_, info.st_dev, info.st_ino, true);
    }
  }
  ~PosixScreenFile() override { (void)close(); }

  FileId id() const override { return id_of(info_); }

  Status stage(std::string_view bytes) override {
    if (::fstat(fd_.get(), &info_) != 0) {
      return result(errno);
    }
    in_place_ = !S_ISREG(info_.st_mode) || info_.st_nlink > 1;
    if (!in_place_) {
      remove_leftovers(folder_.get(), name_, info_.st_uid);
      int error = write_staged(bytes);
      if (error != 0 && no_file_can_be_made(error) && staged_.empty()) {
        in_place_ = true;
      } else if (error != 0) {
        drop_staged();
        return result(error);
      }
    }
    if (in_place_) {
      in_place_bytes_.assign(bytes);
    }
    return Status::success();
  }

  bool writes_in_place() const override { return in_place_; }

  Status commit() override {
    int error = in_place_ ? write_in_place() : rename_staged();
    if (error == 0) {
      unmark_for_removal(created_mark_);
      created_mark_ = -1;
      committed_ = true;
    }
    return result(error);
  }

  Status close() override {
    if (fd_.get() < 0) {
      return Status::success();
    }
    drop_staged();
    unmark_for_removal(created_mark_);
    created_mark_ = -1;
    if (created_ && !committed_) {
      remove_if_still_empty();
    }
    if (::close(fd_.release()) != 0) {
      return Status::from_errno(Operation::kClose, path_, errno);
    }
    return Status::success();
  }

 private:
  Status result(int error) const {
    return error == 0 ? Status::success() : Status::from_errno(Operation::kWrite, path_, error);
  }

  // Writes the staged file whole, gives it the bulletin's owner, group and
  // permissions and flushes it. Returns 0 or the error number.
  int write_staged(std::string_view bytes) {
    FileDescriptor staged(-1);
    for (int tries = 0; staged.get() < 0 && tries < 100; ++tries) {
      std::string name = staged_name(name_);
      staged = FileDescriptor(::openat(folder_.get(), name.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      if (staged.get() < 0 && errno != EEXIST) {
        return errno;
      }
      if (staged.get() >= 0) {
        staged_ = name;
      }
    }
    if (staged.get() < 0) {
      return EEXIST;
    }
    struct stat made;
    if (::fstat(staged.get(), &made) != 0) {
      return errno;
    }
    staged_mark_ = mark_for_removal(folder_.get(), staged_, made.st_dev, made.st_ino, false);
    if (int error = write_all(staged.get(), bytes)) {
      return error;
    }
    // The owner where the user may give it (root may), else at least the
    // group; then the permissions, which a change of owner may have cut.
    if (::fchown(staged.get(), info_.st_uid, info_.st_gid) != 0) {
      [[maybe_unused]] int ignored = ::fchown(staged.get(), static_cast<uid_t>(-1), info_.st_gid);
    }
    if (::fchmod(staged.get(), info_.st_mode & 07777) != 0 || ::fsync(staged.get()) != 0) {
      return errno;
    }
    if (::close(staged.release()) != 0) {
      return errno;
    }
    return 0;
  }

  void drop_staged() {
    unmark_for_removal(staged_mark_);
    staged_mark_ = -1;
    if (!staged_.empty()) {
      ::unlinkat(folder_.get(), staged_.c_str(), 0);
      staged_.clear();
    }
  }

  int rename_staged() {
    if (::renameat(folder_.get(), staged_.c_str(), folder_.get(), name_.c_str()) != 0) {
      return errno;
    }
    unmark_for_removal(staged_mark_);
    staged_mark_ = -1;
    staged_.clear();
    return flush_folder(folder_.get());
  }

  // As before a staged file was possible: the space is reserved without
  // changing the file's size or content, so a full disk fails before
  // anything is changed (a file system that cannot reserve space says so,
  // and the bytes go without); then the bytes are written from the start and
  // the file cut to their length. A device or a pipe takes the bytes where
  // it stands.
  int write_in_place() {
    std::string_view bytes = in_place_bytes_;
    if (!S_ISREG(info_.st_mode)) {
      return write_all(fd_.get(), bytes);
    }
    if (!bytes.empty() &&
        ::fallocate(fd_.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
      return errno;
    }
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) {
      return errno;
    }
    if (int error = write_all(fd_.get(), bytes)) {
      return error;
    }
    if (::ftruncate(fd_.get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd_.get()) != 0) {
      return errno;
    }
    return 0;
  }

  // Only the file this run made, and only while nobody has written to it.
  void remove_if_still_empty() {
    struct stat now, named;
    if (::fstat(fd_.get(), &now) == 0 && S_ISREG(now.st_mode) && now.st_size == 0 &&
        ::fstatat(folder_.get(), name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == now.st_dev && named.st_ino == now.st_ino) {
      ::unlinkat(folder_.get(), name_.c_str(), 0);
    }
  }

  std::string path_;
  FileDescriptor folder_;
  std::string name_;
  FileDescriptor fd_;
  struct stat info_;
  bool created_;
  bool in_place_ = false;
  bool committed_ = false;
  std::string in_place_bytes_;
  std::string staged_;  // the staged file's name in the folder, while it exists
  int staged_mark_ = -1;
  int created_mark_ = -1;
};

// Opens the file at `place`, creating it when it is missing; *created tells
// which. Never follows a link: find_place() has followed those it trusts.
int open_at_place(const Place& place, FileDescriptor* fd, bool* created) {
  for (int tries = 0; tries < 10; ++tries) {
    *fd = FileDescriptor(::openat(place.folder.get(), place.name.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd->get() >= 0) {
      *created = true;
      return 0;
    }
    if (errno != EEXIST) {
      return errno;
    }
    // Without O_TRUNC: the content stays until it is replaced.
    *fd = FileDescriptor(
        ::openat(place.folder.get(), place.name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd->get() >= 0) {
      *created = false;
      return 0;
    }
    if (errno != ENOENT) {
      return errno;
    }
  }
  return EAGAIN;
}

Status held_by_another_program(const std::string& path, int error) {
  return Status::failure(Operation::kOpenForWriting, path,
                         std::string("held by another program (") + std::strerror(error) + ")");
}

}  // namespace

Status open_native_bulletin(const std::string& path, std::unique_ptr<BulletinFile>* file) {
  // A link that appears, or a file renamed over the bulletin (by another
  // run), between the look and the lock sends the walk round again.
  for (int tries = 0; tries < 10; ++tries) {
    Place place;
    bool planted = false;
    int error = find_place(path, &place, &planted);
    FileDescriptor fd(-1);
    bool created = false;
    if (error == 0) {
      error = open_at_place(place, &fd, &created);
    }
    if (error == ELOOP && !planted) {
      continue;
    }
    if (error != 0) {
      return planted ? Status::failure(Operation::kOpenForWriting, path, kPlantedLink)
                     : Status::from_errno(Operation::kOpenForWriting, path, error);
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      error = errno;
      return error == EWOULDBLOCK ? held_by_another_program(path, error)
                                  : Status::from_errno(Operation::kOpenForWriting, path, error);
    }
    struct stat info, named;
    if (::fstat(fd.get(), &info) != 0) {
      return Status::from_errno(Operation::kOpenForWriting, path, errno);
    }
    if (S_ISREG(info.st_mode) &&
        (::fstatat(place.folder.get(), place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
         named.st_dev != info.st_dev || named.st_ino != info.st_ino)) {
      continue;
    }
    *file = std::make_unique<PosixScreenFile>(path, std::move(place), fd.release(), info, created);
    return Status::success();
  }
  return Status::from_errno(Operation::kOpenForWriting, path, EAGAIN);
}

}  // namespace quorveld
