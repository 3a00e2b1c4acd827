#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "system/posix_write.h"
#include "system/preview_files.h"

namespace quorveld {

namespace {

// Makes one folder; 0 when it is made or a folder was there, else the error.
int make_one_folder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) {
    return 0;
  }
  int error_number = errno;
  struct stat info;
  if (error_number == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return 0;
  }
  return error_number == EEXIST ? ENOTDIR : error_number;
}

}  // namespace

Status make_folder(const std::string& path) {
  // Each folder on the way, from the first, as mkdir -p makes them.
  for (std::size_t end = path.find('/', 1); end != std::string::npos;
       end = path.find('/', end + 1)) {
    if (path[end - 1] == '/') {
      continue;
    }
    if (int error = make_one_folder(path.substr(0, end))) {
      return Status::from_errno(Operation::kMakeFolder, path.substr(0, end), error);
    }
  }
  if (int error = make_one_folder(path)) {
    return Status::from_errno(Operation::kMakeFolder, path, error);
  }
  return Status::success();
}

Status write_whole_file(const std::string& path, std::string_view bytes) {
  // A new name beside the file, made by mkstemp, which creates it
  // exclusively: nothing planted there beforehand is written through.
  std::string temporary = path + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    return Status::from_errno(Operation::kWrite, path, errno);
  }
  int error = write_all(fd, bytes);
  // mkstemp makes the file private; a picture is as readable as any new file.
  mode_t mask = ::umask(0);
  ::umask(mask);
  if (error == 0 && ::fchmod(fd, 0666 & ~mask) != 0) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) {
    error = errno;
  }
  if (error == 0 && ::rename(name.data(), path.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::unlink(name.data());
    return Status::from_errno(Operation::kWrite, path, error);
  }
  return Status::success();
}

}  // namespace quorveld
