// The file system of the machine the program runs on.
#pragma once

#include <memory>

#include "system/file_system.h"

namespace quorveld {

std::unique_ptr<FileSystem> open_native_file_system();

}  // namespace quorveld
