// One run of the program, start to end: banner, configuration, opening of the
// files, log scan, bulletins and shut-down. Everything the run touches comes
// in through the console, the file system and the error sink, so that tests
// can run it against memory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "input/log_dates.h"
#include "system/file_system.h"

namespace quorveld {

// Where the one line that says why a run failed goes: standard error.
using ErrorSink = std::function<void(std::string_view line)>;

// Runs the program on `arguments` (without the program's name and its
// options) and returns its exit code: 0 after a complete run, 1 after a
// failure or when the configuration switches off the log or every bulletin.
// The console is finished before it returns; a failure is then told to
// `standard_error` as "quorveld: PATH: what failed: why". With `dates`, the
// bulletins count only the runs of those dates.
int run(Console& console, FileSystem& files, const std::vector<std::string>& arguments,
        const ErrorSink& standard_error, const DateRange& dates = {});

}  // namespace quorveld
