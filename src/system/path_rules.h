// How this system reads a path: which character separates folders, which
// paths are absolute, and the folder that relative paths start from.
// path_rules_posix.cc and path_rules_windows.cc give the facts.
#pragma once

#include <string>
#include <string_view>

namespace quorveld {

// Whether "\" separates folders here; where it does not, it is a character
// of a file name like any other.
bool backslash_separates_folders();

// Whether the path names its file without the folder a program starts in.
bool is_absolute_path(std::string_view path);

// `path` taken from `folder`, as the system would take a relative path.
std::string path_in_folder(std::string_view folder, std::string_view path);

// The folder this program started in; empty when the system cannot say.
std::string start_folder();

// Where a sysop looks, on this system, for the program that holds a file,
// and for the room a file system has left: words for the check's fixes.
extern const std::string_view kWhoHoldsAFile;
extern const std::string_view kWhereTheRoomShows;

}  // namespace quorveld
