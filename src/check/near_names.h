// Where a file a run would not find is there under a name one slip of the
// hand away: a letter too many, too few, another or two letters swapped, its
// ending written twice, a backup's ending after it, or the ".txt" a Windows
// editor adds and Explorer hides.
#pragma once

#include <string>

#include "system/file_system.h"

namespace quorveld {

// The path of a file in the folder `path` names whose name is one slip from
// the path's own, where nothing is at `path`; empty where there is none.
std::string near_name(FileSystem& files, const std::string& path);

// Where `path` names a file in another folder that is not there, its name
// alone, where a file of that name is in the folder a run starts in (a path
// guessed for a file that is right here); empty otherwise.
std::string name_here(FileSystem& files, const std::string& path);

}  // namespace quorveld
