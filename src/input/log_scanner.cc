#include "input/log_scanner.h"

#include "input/log_block_path.h"
#include "input/log_line_path.h"
#include "input/log_parallel_scan.h"

namespace quorveld {

Status scan_log(TextReader& log, const ProgressHook& progress, LogStats* stats) {
  if (!log.started()) {
    InputFile& file = log.file();
    if (int threads = scan_threads_for(file); threads > 1) {
      std::uint64_t chunk_bytes = file.size() / static_cast<std::uint64_t>(threads) + 1;
      return scan_log_in_parallel(log, threads, chunk_bytes, progress, stats);
    }
  }
  ScanTally tally(stats);
  Status status = scan_blocks(log, progress, &tally);
  apply_period(tally.period, stats);
  return status;
}

}  // namespace quorveld
