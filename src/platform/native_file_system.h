// The file system of the machine the program runs on.
#pragma once

#include <memory>

#include "platform/file_system.h"

namespace quorveld {

std::unique_ptr<FileSystem> open_native_file_system();

}  // namespace quorveld
