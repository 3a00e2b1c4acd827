// Whether the mail still comes: the check's warnings about the end of the
// log, from its last day. A log that reads cleanly may still say that the
// feed has stopped: the last day moved no message, the last run never
// ended, or the last run is days old.
#pragma once

#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

// A last run older than this many days before today is warned of.
inline constexpr int kDaysWithoutARun = 2;

// Adds a warning for each of those, and one when --since keeps no run; each
// says what to look at. Today is facts.today; without it, the age of the
// last run is not judged.
void judge_feed(FindingList& found, const CheckFacts& facts);

}  // namespace quorveld
