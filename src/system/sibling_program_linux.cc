// The running program's own file is found through /proc/self/exe (Linux);
// where that is missing, no sibling program is found.
#include <unistd.h>

#include <cerrno>

#include "system/sibling_program.h"

namespace quorveld {
namespace {

std::string own_folder() {
  std::string path(4096, '\0');
  ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long target short without an error and adds no NUL, so a result that fills the
  // whole buffer may be incomplete and is refused.
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
    return {};
  }
  path.resize(static_cast<std::size_t>(length));
  // The last slash stays, so a name can be appended directly: "/opt/a" gives "/opt/".
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

Status run_sibling_program(const std::string& name, const std::vector<std::string>& arguments) {
  std::string folder = own_folder();
  if (folder.empty()) {
    return Status::failure(Operation::kFindProgram, name, "cannot find this program's folder");
  }
  std::string path = folder + name;
  std::vector<std::string> words = {path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of `words`, which must stay unchanged from here until execv.
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  ::execv(path.c_str(), argv.data());
  // execv returns only when it fails; errno is kept before later calls can change it.
  int error_number = errno;
  return Status::from_errno(
      error_number == ENOENT ? Operation::kFindProgram : Operation::kStartProgram, path,
      error_number);
}

}  // namespace quorveld
