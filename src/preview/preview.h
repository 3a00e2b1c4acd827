// The preview run: the status screen of a run, the configuration and the log
// read as a run reads them, and in place of the bulletins their pictures and
// a page, written into `folder`. No bulletin is opened.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "input/log_dates.h"
#include "run/run.h"
#include "system/file_system.h"

namespace quorveld {

// Returns 0 when the pictures and the page are written and 1 on a failure,
// which the console's message row names and, once the console is finished,
// one line to `standard_error`. What the RIP picture could not draw is told
// there too, a line each. With `dates`, the bulletins count only the runs
// of those dates, as a run with --since or --until does.
int run_preview(Console& console, FileSystem& files, const std::string& folder,
                const std::string& config_path, const ErrorSink& standard_error,
                const DateRange& dates = {});

// The preview program on its command line's arguments (without the program's
// name): "--preview", the folder and the configuration when it is given,
// and --since and --until with their dates anywhere after the folder (as
// quorveld hands them over, dates written out, then "--" before the
// configuration). Returns the exit code.
int run_preview_program(const std::vector<std::string>& arguments);

}  // namespace quorveld
