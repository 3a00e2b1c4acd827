// Reads the mail processor's log into totals and a period.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "input/log_stats.h"
#include "platform/status.h"
#include "platform/text_file.h"

namespace quorveld {

// Told the number of every line, counted from 1, before the line is examined.
using ProgressHook = std::function<void(std::int64_t line_number)>;

// Reads the whole log into *stats (which starts out empty), calling `progress`
// for every line (every piece of the reader) before it is examined. Every
// keyword is looked for anywhere in a line:
// - "  Begin Alexi/Mail " marks a begin line, " Exiting with errorlevel " an
//   exit line. The time is the 8 characters from column 9 when the line holds
//   " DERIV ", else from column 2; the date is the 7 characters after the
//   first ", ". Both stop at the end of the line's text.
// - After the first occurrence of each statistics keyword the characters up
//   to a space or the end of the text are a count, added to its total.
// Fails when the log cannot be read to its end; what was gathered until then
// is left in *stats.
Status scan_log(TextReader& log, const ProgressHook& progress, LogStats* stats);

}  // namespace quorveld
