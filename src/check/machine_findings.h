// What the check finds in the machine a run meets rather than in the
// configuration: a bulletin another program holds, a file system with no
// room for tonight's bulletins or that cannot give a new file a bulletin's
// permissions, and a log that is no file.
#pragma once

#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

// Whether a bulletin's trouble is the machine's, and judged here rather
// than with the troubles of its path.
bool is_machine_trouble(BulletinTrouble trouble);

// An error for each bulletin another program holds, or that has no room on
// its file system; a warning for each that the machine makes a run write in
// place (no room for a staged file, a file system without chmod).
void judge_machine_bulletins(FindingList& found, const CheckFacts& facts);

// A warning for a log that is no file: a FIFO or a terminal, which the check
// leaves unread, or a device, which a run reads up to a bound.
void judge_log_kind(FindingList& found, const CheckFacts& facts);

}  // namespace quorveld
