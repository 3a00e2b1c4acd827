// One run of the program, start to end: banner, configuration, opening of the
// files, log scan, screen files and shut-down. Everything the run touches
// comes in through the console and the file system, so that tests can run it
// against memory.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/file_system.h"

namespace quorveld {

// Runs the program on `arguments` (without the program's name) and returns
// its exit code: 0 after a complete run, 1 after a failure or when the
// configuration switches off the log or every screen file. The console is
// finished before it returns.
int run(Console& console, FileSystem& files, const std::vector<std::string>& arguments);

}  // namespace quorveld
