#include "input/log_scanner.h"

#include "input/log_block_path.h"

namespace quorveld {

Status scan_log(TextReader& log, const ProgressHook& progress, LogStats* stats) {
  Status status = scan_blocks(log, progress, stats);
  stats->bytes_after_ctrl_z = log.bytes_after_ctrl_z();
  return status;
}

}  // namespace quorveld
