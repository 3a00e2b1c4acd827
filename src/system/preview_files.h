// The files of a preview: a folder of the sysop's choice and whole files in
// it. A file is never seen half written: the new content goes into a new file
// beside it, which then takes the old one's place.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace quorveld {

// Makes `path` a folder when nothing is there, and each folder on the way
// to it that is missing; a folder already there is left as it is.
Status make_folder(const std::string& path);

// Gives the file at `path` the content `bytes`, creating it when it is
// missing. A symbolic link at `path` is replaced, never followed. On failure
// the old file is as it was.
Status write_whole_file(const std::string& path, std::string_view bytes);

}  // namespace quorveld
