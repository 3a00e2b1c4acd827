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

bool fail(std::string* reason, int error_number) {
  *reason = std::strerror(error_number);
  return false;
}

}  // namespace

bool make_folder(const std::string& path, std::string* reason) {
  if (::mkdir(path.c_str(), 0777) == 0) {
    return true;
  }
  int error_number = errno;
  struct stat info;
  if (error_number == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return true;
  }
  return fail(reason, error_number == EEXIST ? ENOTDIR : error_number);
}

bool write_whole_file(const std::string& path, std::string_view bytes, std::string* reason) {
  // A new name beside the file, made by mkstemp, which creates it
  // exclusively: nothing planted there beforehand is written through.
  std::string temporary = path + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    return fail(reason, errno);
  }
  int error = write_all(fd, bytes);
  bool written = error == 0 || fail(reason, error);
  // mkstemp makes the file private; a picture is as readable as any new file.
  mode_t mask = ::umask(0);
  ::umask(mask);
  if (written && ::fchmod(fd, 0666 & ~mask) != 0) {
    written = fail(reason, errno);
  }
  if (::close(fd) != 0 && written) {
    written = fail(reason, errno);
  }
  if (written && ::rename(name.data(), path.c_str()) != 0) {
    written = fail(reason, errno);
  }
  if (!written) {
    ::unlink(name.data());
  }
  return written;
}

}  // namespace quorveld
