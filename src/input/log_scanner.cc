/*
 * Sends both entry points through one helper, which picks the parallel scan or a single pass; the
 * day variant adds a tally.
 */
#include "input/log_scanner.h"

#include "input/log_block_path.h"
#include "input/log_line_path.h"
#include "input/log_parallel_scan.h"

namespace quorveld {

namespace {

Status scan(TextReader& log, const ProgressHook& progress, LogStats* stats, DayTally* days) {
  if (!log.started()) {
    InputFile& file = log.file();
    if (int threads = scan_threads_for(file); threads > 1) {
      // The added 1 makes `threads` chunks cover the file: 10 bytes for 4 threads give 3, reaching
      // 12.
      std::uint64_t chunk_bytes = file.size() / static_cast<std::uint64_t>(threads) + 1;
      return scan_log_in_parallel(log, threads, chunk_bytes, progress, stats, days);
    }
  }
  ScanTally tally(stats, days);
  Status status = scan_blocks(log, progress, &tally);
  // Runs after a failed read too, so *stats keeps the period gathered until then.
  apply_period(tally.period, stats);
  return status;
}

}  // namespace

Status scan_log(TextReader& log, const ProgressHook& progress, LogStats* stats) {
  return scan(log, progress, stats, nullptr);
}

Status scan_log_days(TextReader& log, const ProgressHook& progress, const DaySettings& settings,
                     LogStats* stats, LogDays* days) {
  DayTally tally(settings);
  Status status = scan(log, progress, stats, &tally);
  *days = tally.finish(stats);
  return status;
}

}  // namespace quorveld
