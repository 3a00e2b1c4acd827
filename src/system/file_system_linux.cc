// Files on a POSIX system. The DOS sharing modes become: the configuration and
// the log are opened read-only without locks; a bulletin is locked with
// flock(LOCK_EX | LOCK_NB) when it is opened, so a second run writing the same
// file fails to open it instead of interleaving with the first. Its new
// content is written whole to a staged file beside it, which is renamed over
// it (a rename is atomic: a reader, a crash or SIGKILL sees the old file or
// the new, never a mix); only a bulletin that cannot be replaced that way is
// written in place.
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
#include "system/posix_removals.h"
#include "system/posix_write.h"

namespace quorveld {
namespace {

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

FileId id_of(const struct stat& info) {
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(std::string path, int fd, const struct stat& info)
      : path_(std::move(path)),
        fd_(fd),
        id_(id_of(info)),
        size_(S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0),
        regular_(S_ISREG(info.st_mode)) {}

  Status read(char* buffer, std::size_t capacity, std::size_t* count) override {
    *count = 0;
    for (;;) {
      ssize_t got = ::read(fd_.get(), buffer, capacity);
      if (got >= 0) {
        *count = static_cast<std::size_t>(got);
        return Status::success();
      }
      if (errno != EINTR) {
        return Status::from_errno(Operation::kRead, path_, errno);
      }
    }
  }

  FileId id() const override { return id_; }
  std::uint64_t size() const override { return size_; }
  bool positional() const override { return regular_; }

  Status read_at(std::uint64_t offset, char* buffer, std::size_t capacity,
                 std::size_t* count) override {
    *count = 0;
    for (;;) {
      ssize_t got = ::pread(fd_.get(), buffer, capacity, static_cast<off_t>(offset));
      if (got >= 0) {
        *count = static_cast<std::size_t>(got);
        return Status::success();
      }
      if (errno != EINTR) {
        return Status::from_errno(Operation::kRead, path_, errno);
      }
    }
  }

 private:
  std::string path_;
  FileDescriptor fd_;
  FileId id_;
  std::uint64_t size_;
  bool regular_ = false;
};

constexpr const char* kPlantedLink =
    "a symbolic link in a folder others may write to, made by neither you nor the folder's owner";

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

// Where a bulletin's path leads: the folder its file is in (open as a path,
// for the *at calls) and the file's name there.
struct Place {
  FileDescriptor folder{-1};
  std::string name;
};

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

// Walks `path` one name at a time, never letting the system follow a link:
// each link met, as a folder on the way or as the last name, is followed
// here only when link_is_trusted() allows. Returns 0 or the error number;
// `planted` tells a refused link.
int find_place(const std::string& path, Place* place, bool* planted) {
  *planted = false;
  FileDescriptor folder = open_root_for(path);
  if (folder.get() < 0) {
    return errno;
  }
  std::string rest = path;
  int links = 0;
  for (;;) {
    if (rest.starts_with('/') && rest.find_first_not_of('/') == std::string::npos) {
      return EISDIR;  // the path ends with a slash: it names a folder
    }
    std::string name = first_name(&rest);
    if (name.empty()) {
      return path.empty() ? ENOENT : EISDIR;
    }
    bool last = rest.find_first_not_of('/') == std::string::npos && !rest.starts_with('/');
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

Status open_for_reading(const std::string& path, std::unique_ptr<InputFile>* file) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    return Status::from_errno(Operation::kOpenForReading, path, errno);
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) {
    return Status::from_errno(Operation::kOpenForReading, path, errno);
  }
  if (S_ISDIR(info.st_mode)) {
    return Status::from_errno(Operation::kOpenForReading, path, EISDIR);
  }
  *file = std::make_unique<PosixInputFile>(path, fd.release(), info);
  return Status::success();
}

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

Status open_for_writing(const std::string& path, std::unique_ptr<BulletinFile>* file) {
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

// Why this user could not write the file at `path`, or create it in its
// folder when it is missing, as the permissions and the mount tell
// (faccessat with the effective ids, as open(2) judges). Devices and pipes
// are left to the open.
std::string write_refusal(const std::string& path, const PathInfo& info) {
  bool missing = info.kind == PathInfo::Kind::kMissing;
  if (!(info.kind == PathInfo::Kind::kFile || (missing && info.folder_exists))) {
    return "";
  }
  const std::string target = missing ? folder_of(path) : path;
  if (::faccessat(AT_FDCWD, target.c_str(), missing ? W_OK | X_OK : W_OK, AT_EACCESS) == 0) {
    return "";
  }
  int error = errno;
  if (error == EROFS) {
    return std::strerror(error);
  }
  if (error != EACCES && error != EPERM) {
    return "";  // nothing this look can judge; the open will say
  }
  return std::string(missing ? "no permission to create a file in its folder ("
                             : "no permission to write it (") +
         std::strerror(error) + ")";
}

Status inspect_path(const std::string& path, PathInfo* info) {
  *info = PathInfo();
  struct stat folder;
  info->folder_exists = ::stat(folder_of(path).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
  struct stat entry;
  if (::stat(path.c_str(), &entry) != 0) {
    int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      info->write_refusal = write_refusal(path, *info);
      return Status::success();
    }
    return Status::from_errno(Operation::kOpenForReading, path, error);
  }
  info->id = id_of(entry);
  if (S_ISDIR(entry.st_mode)) {
    info->kind = PathInfo::Kind::kFolder;
  } else if (S_ISREG(entry.st_mode)) {
    info->kind = PathInfo::Kind::kFile;
    info->size = static_cast<std::uint64_t>(entry.st_size);
  } else {
    info->kind = PathInfo::Kind::kOther;
  }
  info->write_refusal = write_refusal(path, *info);
  return Status::success();
}

}  // namespace

Status open_native_for_reading(const std::string& path, std::unique_ptr<InputFile>* file) {
  return open_for_reading(path, file);
}

Status open_native_bulletin(const std::string& path, std::unique_ptr<BulletinFile>* file) {
  return open_for_writing(path, file);
}

Status inspect_native_path(const std::string& path, PathInfo* info) {
  return inspect_path(path, info);
}

// The folder is resolved by the system, links and all, so a key names the
// file a run would open; the name itself stays as written, since a file that
// does not exist yet has no other.
std::string native_path_key(const std::string& path) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::canonical(folder_of(path), error);
  std::filesystem::path name = std::filesystem::path(path).filename();
  if (error) {
    return std::filesystem::absolute(path, error).lexically_normal().string();
  }
  return (folder / name).string();
}

const bool kFileNamesKeepTrailingSpaces = true;

}  // namespace quorveld
