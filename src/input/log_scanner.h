// Reads the mail processor's log into totals and a period.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/status.h"
#include "input/log_days.h"
#include "input/log_stats.h"
#include "input/text_file.h"

namespace quorveld {

// Told how many lines (pieces of the reader) the scan has read so far. It is
// called once for every block of lines, with the count up to the block's
// end, and once for every piece read on its own (the last line without a
// line feed, a line longer than a block), before that piece is examined.
// So it is always told before the scan reads more of the log; the numbers
// rise with every call, and the last one is the number of lines of the log.
// A large log is scanned by several threads (log_parallel_scan.h): then it
// is called on the calling thread only, with the lines all of them have
// read so far, about 20 times a second while it waits for them, and at the
// end with the number of lines of the log. (Only there may the last number
// be smaller than one before it: lines after a Ctrl-Z that were read before
// the Ctrl-Z was found are not lines of the log.)
using ProgressHook = std::function<void(std::int64_t line_number)>;

// Reads the whole log into *stats (which starts out empty), calling
// `progress` as told above. Every keyword is looked for anywhere in a line
// (a piece of the reader):
// - "  Begin Alexi/Mail " marks a begin line, " Exiting with errorlevel " an
//   exit line. The time is the 8 characters from column 9 when the line holds
//   " DERIV ", else from column 2; the date is the 7 characters after the
//   first ", ". Both stop at the end of the line's text.
// - After the first occurrence of each statistics keyword the characters up
//   to a space or the end of the text are a count, added to its total.
// Besides, *stats gets the number of lines, of begin lines, and whether the
// data ended at a Ctrl-Z with more bytes behind it.
// Fails when the log cannot be read to its end; what was gathered until then
// is left in *stats. A log that is a regular file of kParallelLogSize or
// more is scanned by scan_threads_for() threads when `log` has read nothing
// yet, with the same result.
Status scan_log(TextReader& log, const ProgressHook& progress, LogStats* stats);

// The same, and the days of the log as `settings` asks into *days. With a
// --since, *stats holds the totals and the period of the runs it keeps.
Status scan_log_days(TextReader& log, const ProgressHook& progress, const DaySettings& settings,
                     LogStats* stats, LogDays* days);

}  // namespace quorveld
