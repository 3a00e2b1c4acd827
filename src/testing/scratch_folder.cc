/*
 * Gives each ScratchFolder a directory of its own, made in the constructor and deleted in the
 * destructor. The methods in between turn a plain name into a path inside it and go to the disk on
 * each call, so they also see what another program wrote there.
 */
#include "testing/scratch_folder.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace quorveld::testing_support {
namespace {

// A new folder under the system's temporary folder, with a name no other
// test process picks: a random part, and a count for this process's own.
std::filesystem::path make_unique_folder() {
  static std::atomic<unsigned> made = 0;
  std::random_device random;
  for (;;) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("quorveld-test-" + std::to_string(random()) + "-" + std::to_string(++made));
    std::error_code error;
    // True only when this call made the folder; a name already taken leads to another try with new
    // numbers.
    if (std::filesystem::create_directory(path, error)) {
      return path;
    }
  }
}

}  // namespace

ScratchFolder::ScratchFolder() : path_(make_unique_folder().string()) {}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::put(const std::string& name, const std::string& bytes) const {
  std::ofstream(path(name), std::ios::binary) << bytes;
}

bool ScratchFolder::exists(const std::string& name) const {
  return std::filesystem::exists(path(name));
}

std::string ScratchFolder::get(const std::string& name) const {
  return read_whole_file(path(name));
}

std::vector<std::string> ScratchFolder::names() const {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    found.push_back(entry.path().filename().string());
  }
  // A directory iterator promises no order, so sorting makes the result comparable.
  std::sort(found.begin(), found.end());
  return found;
}

std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace quorveld::testing_support
