// Files on a POSIX system. The DOS sharing modes become: the configuration and
// the log are opened read-only without locks; a bulletin is locked and
// replaced whole (bulletin_file_linux.cc), its path walked one name at a
// time (path_walk_linux.cc).
#include <dirent.h>
#include <fcntl.h>
#include <linux/falloc.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "system/native_files.h"
#include "system/posix_access.h"
#include "system/posix_files.h"

namespace quorveld {
namespace {

// Terminals are character devices of these majors: the virtual consoles
// and serial lines, /dev/tty and the console, and the pseudo-terminals.
bool is_terminal(const struct stat& info) {
  unsigned kind = major(info.st_rdev);
  return S_ISCHR(info.st_mode) && (kind == 4 || kind == 5 || (kind >= 136 && kind <= 143));
}

std::string other_kind_of(const struct stat& info) {
  if (S_ISFIFO(info.st_mode)) {
    return "a FIFO (named pipe)";
  }
  if (is_terminal(info)) {
    return "a terminal";
  }
  if (S_ISCHR(info.st_mode)) {
    return "a character device";
  }
  if (S_ISBLK(info.st_mode)) {
    return "a block device";
  }
  return S_ISSOCK(info.st_mode) ? "a socket" : "a special file";
}

bool is_device(const struct stat& info) {
  return S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
}

class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(std::string path, int fd, const struct stat& info)
      : path_(std::move(path)),
        fd_(fd),
        id_(id_of(info)),
        size_(S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0),
        regular_(S_ISREG(info.st_mode)),
        device_(is_device(info) ? other_kind_of(info) : "") {}

  // A device gives at most kLargestDeviceLog bytes.
  Status read(char* buffer, std::size_t capacity, std::size_t* count) override {
    *count = 0;
    if (!device_.empty()) {
      if (delivered_ >= kLargestDeviceLog) {
        return Status::failure(Operation::kRead, path_,
                               "it is " + device_ + ", and gave " +
                                   std::to_string(kLargestDeviceLog) +
                                   " bytes with no end; a log is a file");
      }
      capacity = static_cast<std::size_t>(
          std::min<std::uint64_t>(capacity, kLargestDeviceLog - delivered_));
    }
    for (;;) {
      ssize_t got = ::read(fd_.get(), buffer, capacity);
      if (got >= 0) {
        *count = static_cast<std::size_t>(got);
        delivered_ += *count;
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

  // The path is looked up as the open did, links followed.
  std::string changed_since_opened() const override {
    struct stat now;
    if (!regular_ || ::fstat(fd_.get(), &now) != 0) {
      return "";
    }
    if (static_cast<std::uint64_t>(now.st_size) < size_) {
      return smaller_than_opened(static_cast<std::uint64_t>(now.st_size), size_);
    }
    struct stat named;
    if (::stat(path_.c_str(), &named) != 0) {
      return errno == ENOENT ? kGoneSinceOpened : "";
    }
    return id_of(named) == id_ ? "" : kRenamedSinceOpened;
  }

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
  std::string device_;  // what it is, where it is a device
  std::uint64_t delivered_ = 0;
};

// Waits, at most kSecondsToWaitForAWriter, until a program has the FIFO
// open as `fd` (for reading, without waiting) open for writing too. tee()
// tells without taking a byte of what the FIFO holds: a writer that has
// written (bytes) or not yet (EAGAIN), or none (0). Where it cannot tell,
// the reads wait as they would have.
bool writer_came(int fd) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    return true;
  }
  FileDescriptor probe_in(ends[0]), probe_out(ends[1]);
  constexpr int kSlice = 50;  // milliseconds
  for (int waited = 0;; waited += kSlice) {
    ssize_t got = ::tee(fd, probe_out.get(), 1, SPLICE_F_NONBLOCK);
    if (got > 0 || (got < 0 && errno != EINTR)) {
      return true;
    }
    if (waited >= kSecondsToWaitForAWriter * 1000) {
      return false;
    }
    ::poll(nullptr, 0, kSlice);
  }
}

}  // namespace

// A FIFO's open would wait for a writer for ever: it opens at once, and
// waits a while for one.
Status open_native_for_reading(const std::string& path, std::unique_ptr<InputFile>* file) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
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
  if (S_ISFIFO(info.st_mode) && !writer_came(fd.get())) {
    return Status::failure(Operation::kOpenForReading, path,
                           "it is a FIFO (named pipe) that no program opened for writing within " +
                               std::to_string(kSecondsToWaitForAWriter) + " seconds");
  }
  int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return Status::from_errno(Operation::kOpenForReading, path, errno);
  }
  *file = std::make_unique<PosixInputFile>(path, fd.release(), info);
  return Status::success();
}

namespace {

// The path walked as a run walks it (find_place), once for both looks
// below: only for a file, or a missing one whose folder exists.
struct Walk {
  Place place;
  bool planted = false;
  int error = ENOENT;
};

Walk walk_for(const std::string& path, const PathInfo& info) {
  Walk walk;
  if (info.kind == PathInfo::Kind::kFile ||
      (info.kind == PathInfo::Kind::kMissing && info.folder_exists)) {
    walk.error = find_place(path, &walk.place, &walk.planted);
  }
  return walk;
}

// Why this user could not write the file at `path`, or create it in its
// folder when it is missing, as the permissions and the mount tell
// (faccessat with the effective ids, as open(2) judges). Devices and pipes
// are left to the open.
std::string write_refusal(const std::string& path, const PathInfo& info, const Walk& walk) {
  bool missing = info.kind == PathInfo::Kind::kMissing;
  if (!(info.kind == PathInfo::Kind::kFile || (missing && info.folder_exists))) {
    return "";
  }
  // A run walks the path and refuses a link planted on the way; so does
  // this look, which stat alone would not tell.
  if (walk.error != 0 && walk.planted) {
    return kPlantedLink;
  }
  if (missing && !staged_name_fits(walk.place.name)) {
    return kStagedNameTooLong;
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

// Why a run would write the file at `path` in place, as the run asks before
// it stages it, and whether its folder takes the staged file.
std::string in_place_reason(const std::string& path, const PathInfo& info, const Walk& walk) {
  if (info.kind == PathInfo::Kind::kOther) {
    return std::string(kNotARegularFile);
  }
  const Place& place = walk.place;
  struct stat bulletin, folder;
  if (info.kind != PathInfo::Kind::kFile || !info.write_refusal.empty() || walk.error != 0 ||
      ::fstatat(place.folder.get(), place.name.c_str(), &bulletin, AT_SYMLINK_NOFOLLOW) != 0 ||
      ::fstat(place.folder.get(), &folder) != 0) {
    return "";
  }
  std::string reason = why_written_in_place(bulletin, folder, place.name, attribute_names_at(path));
  if (reason.empty() && ::faccessat(place.folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
    reason = no_new_file_reason(std::strerror(errno));
  }
  return reason;
}

}  // namespace

Status inspect_native_path(const std::string& path, PathInfo* info) {
  *info = PathInfo();
  struct stat folder;
  info->folder_exists = ::stat(folder_of(path).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
  struct stat entry;
  if (::stat(path.c_str(), &entry) != 0) {
    int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      info->write_refusal = write_refusal(path, *info, walk_for(path, *info));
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
    info->other_kind = other_kind_of(entry);
    info->stream = S_ISFIFO(entry.st_mode) || is_terminal(entry);
  }
  const Walk walk = walk_for(path, *info);
  info->write_refusal = write_refusal(path, *info, walk);
  info->in_place_reason = in_place_reason(path, *info, walk);
  return Status::success();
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

namespace {

bool equal_but_for_case(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return upper(x) == upper(y); });
}

struct DirectoryCloser {
  void operator()(DIR* directory) const { ::closedir(directory); }
};

}  // namespace

std::string native_name_in_other_case(const std::string& path) {
  struct stat entry;
  if (::lstat(path.c_str(), &entry) == 0 || errno != ENOENT) {
    return "";
  }
  const std::string folder = folder_of(path);
  const std::string name = std::filesystem::path(path).filename().string();
  std::unique_ptr<DIR, DirectoryCloser> listing(::opendir(folder.c_str()));
  if (name.empty() || listing == nullptr) {
    return "";
  }
  while (const struct dirent* found = ::readdir(listing.get())) {
    if (equal_but_for_case(found->d_name, name)) {
      std::string parent = std::filesystem::path(path).parent_path().string();
      return parent.empty() ? std::string(found->d_name) : parent + "/" + found->d_name;
    }
  }
  return "";
}

const bool kFileNamesKeepTrailingSpaces = true;
const bool kTextLinesEndWithCrLf = false;

}  // namespace quorveld
