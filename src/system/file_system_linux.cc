// Files on a POSIX system. The DOS sharing modes become: the configuration and
// the log are opened read-only without locks; a bulletin is locked with
// flock(LOCK_EX | LOCK_NB) when it is opened, so a second run writing the same
// file fails to open it instead of interleaving with the first. Its content
// is replaced only once the new content is complete.
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "system/native_files.h"
#include "system/posix_write.h"

namespace quorveld {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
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
      : path_(std::move(path)), fd_(fd), id_(id_of(info)) {}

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

 private:
  std::string path_;
  FileDescriptor fd_;
  FileId id_;
};

// Writes all of `bytes` at `offset`, or fails with the system's error number.
int write_all_at(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return put < 0 ? errno : EIO;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
    offset += put;
  }
  return 0;
}

class PosixScreenFile final : public BulletinFile {
 public:
  PosixScreenFile(std::string path, int fd, const struct stat& info)
      : path_(std::move(path)), fd_(fd), id_(id_of(info)), regular_(S_ISREG(info.st_mode)) {}

  FileId id() const override { return id_; }

  Status replace(std::string_view bytes) override {
    if (!regular_) {
      return result(write_all(fd_.get(), bytes));
    }
    // The space is reserved without changing the file's size or content, so
    // a reservation that fails half-way leaves the file as it was. A file
    // system that cannot reserve space says so with EOPNOTSUPP; then the bytes
    // are written without a reservation.
    if (!bytes.empty() &&
        ::fallocate(fd_.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
      return result(errno);
    }
    if (int error = write_all_at(fd_.get(), bytes, 0)) {
      return result(error);
    }
    if (::ftruncate(fd_.get(), static_cast<off_t>(bytes.size())) != 0) {
      return result(errno);
    }
    return Status::success();
  }

  Status close() override {
    int fd = fd_.release();
    if (fd >= 0 && ::close(fd) != 0) {
      return Status::from_errno(Operation::kClose, path_, errno);
    }
    return Status::success();
  }

 private:
  Status result(int error) const {
    return error == 0 ? Status::success() : Status::from_errno(Operation::kWrite, path_, error);
  }

  std::string path_;
  FileDescriptor fd_;
  FileId id_;
  bool regular_;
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

// A symbolic link is followed when it belongs to the user or to its folder's
// owner, or when nobody else may write to its folder: otherwise another
// account could plant a link and have this run overwrite any file the user
// may write.
bool link_is_trusted(const std::string& path, const struct stat& link) {
  struct stat folder;
  if (::stat(folder_of(path).c_str(), &folder) != 0) {
    return false;
  }
  bool shared = (folder.st_mode & (S_IWOTH | S_ISVTX)) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

constexpr const char* kPlantedLink =
    "a symbolic link in a folder others may write to, made by neither you nor the folder's owner";

Status open_for_writing(const std::string& path, std::unique_ptr<BulletinFile>* file) {
  int follow = O_NOFOLLOW;
  struct stat link;
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (!link_is_trusted(path, link)) {
      return Status::failure(Operation::kOpenForWriting, path, kPlantedLink);
    }
    follow = 0;
  }
  // Without O_TRUNC: the content stays until replace().
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | follow, 0666));
  if (fd.get() < 0) {
    // A link that appeared after the look above.
    int error = errno;
    return error == ELOOP && follow != 0
               ? Status::failure(Operation::kOpenForWriting, path, kPlantedLink)
               : Status::from_errno(Operation::kOpenForWriting, path, error);
  }
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    if (error == EWOULDBLOCK) {
      return Status::failure(Operation::kOpenForWriting, path,
                             std::string("held by another program (") + std::strerror(error) + ")");
    }
    return Status::from_errno(Operation::kOpenForWriting, path, error);
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) {
    return Status::from_errno(Operation::kOpenForWriting, path, errno);
  }
  *file = std::make_unique<PosixScreenFile>(path, fd.release(), info);
  return Status::success();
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
