// Files on a POSIX system. The DOS sharing modes become: the configuration and
// the log are opened read-only without locks; a screen file is locked with
// flock(LOCK_EX | LOCK_NB) before it is truncated, so a second run writing
// the same file fails to open it instead of interleaving with the first.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/native_file_system.h"

namespace quorveld {
namespace {

// Owns one descriptor and closes it on destruction unless release() handed it on first. A negative
// value means nothing is held, so the result of a failed open can be wrapped as it is. Copying is
// deleted because two owners would both close the same number, which might by then belong to
// another file.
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

class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

  // One successful read() is enough, so fewer bytes than `capacity` may arrive. Success with a
  // count of 0 is the end of the file; after a failure the count is 0 too.
  Status read(char* buffer, std::size_t capacity, std::size_t* count) override {
    *count = 0;
    for (;;) {
      ssize_t got = ::read(fd_.get(), buffer, capacity);
      if (got >= 0) {
        *count = static_cast<std::size_t>(got);
        return Status::success();
      }
      if (errno != EINTR) {
        return Status::from_errno("read " + path_, errno);
      }
    }
  }

 private:
  std::string path_;
  FileDescriptor fd_;
};

class PosixOutputFile final : public OutputFile {
 public:
  PosixOutputFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

  Status write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t put = ::write(fd_.get(), bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) {
        continue;
      }
      // A result of 0 sets no errno, so EIO stands in for it; trying again could loop without
      // progress.
      if (put <= 0) {
        return Status::from_errno("write " + path_, put < 0 ? errno : EIO);
      }
      // A short write is no error: if 60 of 100 bytes were taken, the next round offers the other
      // 40.
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return Status::success();
  }

  Status close() override {
    // Released first, so the destructor does not close the number again even when close() fails. A
    // second call finds -1 and succeeds.
    int fd = fd_.release();
    if (fd >= 0 && ::close(fd) != 0) {
      return Status::from_errno("close " + path_, errno);
    }
    return Status::success();
  }

 private:
  std::string path_;
  FileDescriptor fd_;
};

Status open_for_reading(const std::string& path, std::unique_ptr<InputFile>* file) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    return Status::from_errno("open " + path, errno);
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) {
    return Status::from_errno("stat " + path, errno);
  }
  // Opening a directory read-only succeeds on POSIX and only reading it fails, so it is refused
  // here already.
  if (S_ISDIR(info.st_mode)) {
    return Status::from_errno("open " + path, EISDIR);
  }
  *file = std::make_unique<PosixInputFile>(path, fd.release());
  return Status::success();
}

class PosixFileSystem final : public FileSystem {
 public:
  Status open_config(const std::string& path, std::unique_ptr<InputFile>* file) override {
    return open_for_reading(path, file);
  }

  Status open_log(const std::string& path, std::unique_ptr<InputFile>* file) override {
    return open_for_reading(path, file);
  }

  Status create_screen(const std::string& path, std::unique_ptr<OutputFile>* file) override {
    // O_TRUNC would empty a file that another run still holds; truncate only
    // once the lock is ours.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
      return Status::from_errno("open " + path, errno);
    }
    // The lock goes with the open descriptor, so it lasts until the PosixOutputFile closes it.
    // When it is refused, the old contents are still whole.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      return Status::from_errno("lock " + path, errno);
    }
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) {
      return Status::from_errno("stat " + path, errno);
    }
    // A device such as /dev/null has no length to cut, and ftruncate() would fail on it.
    if (S_ISREG(info.st_mode) && ::ftruncate(fd.get(), 0) != 0) {
      return Status::from_errno("truncate " + path, errno);
    }
    *file = std::make_unique<PosixOutputFile>(path, fd.release());
    return Status::success();
  }
};

}  // namespace

std::unique_ptr<FileSystem> open_native_file_system() {
  return std::make_unique<PosixFileSystem>();
}

}  // namespace quorveld
