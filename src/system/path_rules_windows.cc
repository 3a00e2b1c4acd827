/*
 * Reads paths with either slash as a separator, and turns the wide current folder into narrow
 * text, or into an empty string when a step fails.
 */
#include <windows.h>

#include <vector>

#include "system/path_rules.h"
#include "system/windows_text.h"

namespace quorveld {
namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

bool backslash_separates_folders() {
  return true;
}

// "C:\..." and "\\server\share\..."; "\..." and "C:..." still depend on the
// drive and its folder that the program starts with.
bool is_absolute_path(std::string_view path) {
  bool drive = path.size() >= 3 && path[1] == ':' && is_separator(path[2]);
  bool share = path.size() >= 2 && is_separator(path[0]) && is_separator(path[1]);
  return drive || share;
}

std::string path_in_folder(std::string_view folder, std::string_view path) {
  std::string joined(folder);
  // An empty folder adds no separator: "" and "a" stay "a", since "\a" would start at the drive's
  // root.
  if (!joined.empty() && !is_separator(joined.back())) {
    joined.push_back('\\');
  }
  return joined + std::string(path);
}

std::string start_folder() {
  // Without a buffer, the call returns the size needed, NUL included.
  DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) {
    return std::string();
  }
  std::vector<wchar_t> wide(size);
  DWORD length = GetCurrentDirectoryW(size, wide.data());
  std::string folder;
  // Success returns the length without the NUL, so below size; otherwise the folder became a
  // longer one between the calls.
  if (length == 0 || length >= size ||
      !to_oem_code_page(std::wstring(wide.data(), length), &folder)) {
    return std::string();
  }
  return folder;
}

const std::string_view kWhoHoldsAFile =
    "Resource Monitor finds the program that has it open (CPU, Associated Handles)";
const std::string_view kWhereTheRoomShows = "dir shows the bytes free";

}  // namespace quorveld
