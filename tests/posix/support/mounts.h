// Small file systems that a test running as root mounts in its scratch
// folder, to meet a full disk or one without free inodes; each is unmounted
// when the test is done with it (should a test be killed first, `umount`
// the folder left behind).
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include <string>

#include "support/program.h"

namespace quorveld::testing_support {

// The output of a shell command line, its standard error included, without
// the last line end; sets `*status` to its wait status.
inline std::string output_of(const std::string& command, int* status) {
  StartedCommand started(command + " 2>&1", true);
  *status = started.wait();
  std::string output = started.output();
  while (!output.empty() && output.back() == '\n') {
    output.pop_back();
  }
  return output;
}

// Makes a small ext4 disk of 1 KiB blocks in the file `image`, with the
// further options `options` of mkfs.ext4 ("-N 16" for few inodes), and
// mounts it on the folder `disk`; empty when it is mounted, else why it is
// not: the test skips with that, naming what the machine lacks.
inline std::string mount_small_disk(const std::string& image, const std::string& disk,
                                    const std::string& options = "") {
  if (::geteuid() != 0) {
    return "mounting a small disk needs root";
  }
  int status = 0;
  output_of("command -v mkfs.ext4", &status);
  if (status != 0) {
    return "mkfs.ext4 is not installed (Debian package e2fsprogs)";
  }
  std::string said =
      output_of("truncate -s 1M " + quoted(image) + " && mkfs.ext4 -q -b 1024 -O ^has_journal " +
                    options + " " + quoted(image),
                &status);
  if (status != 0) {
    return "mkfs.ext4 cannot make a small disk here (" + wait_status_words(status) + "): " + said;
  }
  said = output_of("mount -o loop " + quoted(image) + " " + quoted(disk), &status);
  if (status != 0) {
    return "cannot mount a small disk on a loop device here (" + wait_status_words(status) +
           "): " + said;
  }
  return "";
}

// A tmpfs of `options` ("size=64k,nr_inodes=16") mounted on the folder
// `disk` for as long as it lives.
class SmallTmpfs {
 public:
  SmallTmpfs(const std::string& disk, const std::string& options) : disk_(disk) {
    if (::geteuid() != 0) {
      why_not_ = "mounting a tmpfs needs root";
    } else if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_not_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    }
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  ~SmallTmpfs() {
    if (why_not_.empty()) {
      ::umount(disk_.c_str());
    }
  }
  // Empty once it is mounted, else why it is not.
  const std::string& why_not() const { return why_not_; }

 private:
  std::string disk_;
  std::string why_not_;
};

}  // namespace quorveld::testing_support
