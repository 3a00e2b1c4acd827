// `quorveld --json`: what a board's web page reads, one JSON object in
// UTF-8 on standard output. Its form (the manual gives an example, which a
// test holds to the program):
//
//   version            1; a later version adds keys, one that changes a
//                      key's meaning gets another number
//   configuration, log the paths
//   titles             the bulletins' two title lines
//   since, until       with --since, --until: the first and the last date
//                      counted, as 2026-12-18
//   period             start and end, each its date and time as the log
//                      writes them and "iso" where the date reads as one
//   totals             the seven counts by their names, as the bulletins
//                      show them
//   runs               the runs counted
//   days               the last days, oldest first: date, iso, runs, the
//                      seven counts, first and last time, complete
//   weeks, months      with --by, in place of days: week (2026-W52) or
//                      month (2026-12), runs and the seven counts; date as
//                      written in place of the name for the runs of a date
//                      that reads as none
//   earlier            when there are more rows: their days (weeks,
//                      months), runs and counts
//   before_first_run   the counts before the first begin line, when any
//
// Counts are integers; texts of the configuration and the log are code page
// 437, turned into UTF-8; a path is kept where it is UTF-8 already.
#pragma once

#include <string>

#include "days/days_report.h"

namespace quorveld {

std::string days_json(const DaysReport& report);

}  // namespace quorveld
