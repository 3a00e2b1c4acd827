// What each system's file code (file_system_linux.cc, file_system_windows.cc)
// provides; native_file_system.cc puts it behind the FileSystem interface.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "system/file_system.h"

namespace quorveld {

Status open_native_for_reading(const std::string& path, std::unique_ptr<InputFile>* file);
Status open_native_bulletin(const std::string& path, std::unique_ptr<BulletinFile>* file);
Status inspect_native_path(const std::string& path, PathInfo* info);
void look_ahead_natively(const std::string& path, BulletinOutlook* outlook);
std::string native_path_key(const std::string& path);
std::string native_name_in_other_case(const std::string& path);

// The folder a path names its file in: "." for a bare name.
template <typename Text>
Text folder_of(const Text& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? Text(std::filesystem::path(".").native()) : Text(folder.native());
}

}  // namespace quorveld
