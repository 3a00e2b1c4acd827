/*
 * Reads paths by the slash alone and asks the system just for the current folder.
 */
#include <unistd.h>

#include <climits>
#include <memory>

#include "system/path_rules.h"

namespace quorveld {

bool backslash_separates_folders() {
  return false;
}

bool is_absolute_path(std::string_view path) {
  return path.starts_with('/');
}

std::string path_in_folder(std::string_view folder, std::string_view path) {
  std::string joined(folder);
  // The root already ends in a slash, so "/" and "a" give "/a", not "//a".
  if (!joined.ends_with('/')) {
    joined.push_back('/');
  }
  return joined + std::string(path);
}

std::string start_folder() {
  auto buffer = std::make_unique<char[]>(PATH_MAX);
  // getcwd() fails when the path and its NUL exceed PATH_MAX bytes.
  return getcwd(buffer.get(), PATH_MAX) != nullptr ? std::string(buffer.get()) : std::string();
}

const std::string_view kWhoHoldsAFile = "lslocks names the programs that hold locks";
const std::string_view kWhereTheRoomShows = "df -h and df -i show it";

}  // namespace quorveld
