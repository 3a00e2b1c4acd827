// The block path of the log scan: the whole lines in the reader's buffer
// are taken in blocks and examined in place, with one vector pass a block;
// a line the block path cannot decide goes the exact line path
// (log_line_path.h) in its turn.
#pragma once

#include "base/status.h"
#include "input/log_line_path.h"
#include "input/log_scanner.h"
#include "input/log_stats.h"
#include "input/text_file.h"

namespace quorveld {

// Reads the log from where the reader stands to the end of its data into
// *tally, calling `progress` as scan_log tells. Fails when the log cannot be
// read to its end.
Status scan_blocks(TextReader& log, const ProgressHook& progress, ScanTally* tally);

}  // namespace quorveld
