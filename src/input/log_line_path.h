// The exact line path of the log scan: one piece of the reader at a time,
// every keyword looked for in the piece. It is the reference the block path
// (log_block_path.h) follows, and the path for every line the block path
// cannot decide.
#pragma once

#include <cstddef>
#include <string_view>

#include "input/log_scanner.h"
#include "input/log_stats.h"
#include "input/text_file.h"

namespace quorveld {

// Adds one line (a piece of the reader), with its line feed if it has one,
// to *stats.
void scan_line(std::string_view line, LogStats* stats);

// Reads one line through the reader's pieces, reporting each piece before it
// is examined. False at the end of the data.
bool scan_line_by_pieces(TextReader& log, const ProgressHook& progress, LogStats* stats);

// The period's share of a line: the time column it implies, and what a begin
// or an exit line changes. `text` is the line without its line end.
std::size_t time_column_of(bool deriv);
void take_begin(std::string_view text, std::size_t time_column, LogStats* stats);
void take_exit(std::string_view text, std::size_t time_column, LogStats* stats);

}  // namespace quorveld
