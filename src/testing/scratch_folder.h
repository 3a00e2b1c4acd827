// A temporary folder of a test's own, removed with everything in it when the
// test is done, and the files in it written and read back byte for byte.
#pragma once

#include <string>
#include <vector>

namespace quorveld::testing_support {

class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::string& path() const { return path_; }
  std::string path(const std::string& name) const { return path_ + "/" + name; }

  void put(const std::string& name, const std::string& bytes) const;
  bool exists(const std::string& name) const;
  // The bytes of the file; empty when it cannot be read.
  std::string get(const std::string& name) const;
  // The names in the folder, sorted.
  std::vector<std::string> names() const;

 private:
  std::string path_;
};

// The bytes of the file at `path`; empty when it cannot be read.
std::string read_whole_file(const std::string& path);

}  // namespace quorveld::testing_support
