// The exact line path of the log scan: one piece of the reader at a time,
// every keyword looked for in the piece. It is the reference the block path
// (log_block_path.h) follows, and the path for every line the block path
// cannot decide.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/status.h"
#include "input/log_days.h"
#include "input/log_scanner.h"
#include "input/log_stats.h"
#include "input/text_file.h"

namespace quorveld {

// What a begin or an exit line of a stretch of the log leaves for the
// period: the first begin line, the last one, and an exit line after that.
// Taken into a LogStats in order, stretch after stretch (apply_period), it
// sets exactly what the lines one by one would: a begin line decides the
// whole end of the period, so an exit line matters only after the last one.
struct PeriodTrail {
  bool begin = false;
  std::string first_time, first_date;
  std::string last_time, last_date;
  // An exit line after the last begin line, or with no begin line at all.
  bool exit = false;
  std::string exit_time;

  // `text` is the line without its line end.
  void note_begin(std::string_view text, std::size_t time_column);
  void note_exit(std::string_view text, std::size_t time_column);
};
void apply_period(const PeriodTrail& trail, LogStats* stats);

// What a scan of a stretch of the log gathers: the totals, the lines and the
// begin lines go straight into *stats, the period into a trail, and, when
// the days are wanted, every begin line, exit line and count to `days`.
struct ScanTally {
  explicit ScanTally(LogStats* totals, DayTally* day_tally = nullptr)
      : stats(totals), days(day_tally) {}
  LogStats* stats;
  DayTally* days;
  PeriodTrail period;
  // Some count was below zero: then the totals of stretches scanned apart
  // do not add up to those of one pass (a total at its limit moves back).
  bool negative_count = false;
};

// Adds one line (a piece of the reader), with its line feed if it has one.
void scan_line(std::string_view line, ScanTally* tally);

// Reads one line through the reader's pieces, reporting each piece before it
// is examined. False at the end of the data.
bool scan_line_by_pieces(TextReader& log, const ProgressHook& progress, ScanTally* tally);

// The whole log through the line path alone, as scan_log would read it but a
// piece at a time: the measure the faster paths are held to.
Status scan_log_by_lines(TextReader& log, const ProgressHook& progress, LogStats* stats,
                         DayTally* days = nullptr);

// The column the time stands at in a line with or without the DERIV marker.
std::size_t time_column_of(bool deriv);

// Whether the text holds the DERIV marker, " DERIV ". Its letters are
// rarer in a log than its spaces, so the search goes by them.
bool holds_deriv_marker(std::string_view text);

// The fields of a line's text (without its line end) that the period takes:
// the date of a begin line, and the time at `time_column`.
std::string_view date_field(std::string_view text);
std::string_view time_field(std::string_view text, std::size_t time_column);

}  // namespace quorveld
