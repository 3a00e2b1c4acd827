// The parallel scan of a large log: the log, a regular file, is cut into
// chunks that each start just after a line feed; threads of their own scan
// the chunks with the block path, each through positional reads, and what
// each chunk found is merged in order into exactly what one pass finds.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "input/log_days.h"
#include "input/log_scanner.h"
#include "input/log_stats.h"
#include "input/text_file.h"
#include "system/file_system.h"

namespace quorveld {

// A smaller log is read in one pass: the threads would gain little.
inline constexpr std::uint64_t kParallelLogSize = std::uint64_t{64} << 20;
// More threads than this only wait for the page cache's copy.
inline constexpr int kMostScanThreads = 4;

// How many threads scan `log`: 1 (the one pass) unless it is a regular file
// of at least kParallelLogSize, else the smaller of kMostScanThreads and the
// processors. QUORVELD_THREADS, a number from 1 up, sets the count instead
// (for measuring; 1 gives the one pass).
int scan_threads_for(const InputFile& log);

// Scans the whole of log.file(), which positional() must allow, with
// `threads` threads, cut into chunks of about `chunk_bytes` (the last chunk
// reads on to the end, so what a growing log gains is read too), into
// *stats, as scan_log does. The chunks' readers use log's buffer for one of
// them and one of the same size for each other thread; `log` must not have
// read anything yet. `progress` is called on the calling thread only: with
// the lines all chunks have read so far, while it waits for them, and at
// the end with the log's number of lines. `days`, when given, is told the
// log's begin lines, exit lines and counts as one pass tells them.
Status scan_log_in_parallel(TextReader& log, int threads, std::uint64_t chunk_bytes,
                            const ProgressHook& progress, LogStats* stats,
                            DayTally* days = nullptr);

}  // namespace quorveld
