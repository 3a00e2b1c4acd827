/*
 * Warns when the counted log's last day suggests that the mail has stopped. judge_feed() leaves at
 * once if the log was not counted. If the dates asked for keep no run, it fails with the reason
 * and judges nothing further. Otherwise it hands the last day to judge_last_day() and, where today
 * is known, to judge_age(). The findings stand at the log path's value and carry kFeed, which
 * FindingList::take() sorts behind the other kinds.
 */
#include "check/feed_findings.h"

#include <string>
#include <vector>

#include "check/words.h"
#include "input/log_dates.h"
#include "input/log_format.h"
#include "input/totals.h"

namespace quorveld {
namespace {

// Reads each count through the member pointer in kTotals, so a total added to that table is tested
// here too.
bool moved_nothing(const MessageCounts& counts) {
  for (const TotalKind& total : kTotals) {
    if (counts.*total.count != 0) {
      return false;
    }
  }
  return true;
}

std::string runs_wording(std::int64_t runs) {
  return std::to_string(runs) + (runs == 1 ? " run" : " runs");
}

void judge_last_day(FindingList& found, const LogDay& day, int line) {
  std::string date = quoted_escaped(day.date);
  if (moved_nothing(day.counts)) {
    found.warn(kLogPathValue, line,
               "the log's last day, " + date + ", moved no message: its " + runs_wording(day.runs) +
                   " counted 0 of every total",
               "if mail comes every night, look at the mail processor's inbound folder and at "
               "the mailer that fetches the mail from the uplink (its log of that night)",
               FindingKind::kFeed);
  }
  // Tested apart from the counts above: a last day that moved nothing and whose last run never
  // ended gets both warnings.
  if (!day.complete) {
    found.warn(kLogPathValue, line,
               "the log's last run, begun " + date + " at " + quoted_escaped(day.last) +
                   ", has no exit line (" + quoted_escaped(kPatternText[kExitMarker]) +
                   "): the mail processor stopped in the middle of it, or is running now",
               "look at the end of the log for what it did last, and at whether the board's "
               "event kills it; once it has ended, check again",
               FindingKind::kFeed);
  }
}

void judge_age(FindingList& found, const LogDay& day, const CalendarDate& today,
               const std::string& log_path, int line) {
  std::optional<CalendarDate> last = read_log_date(day.date);
  if (!last) {
    return;
  }
  // With a limit of 2, a last run on the 19th is not warned of on the 21st (age 2), but is on the
  // 22nd (age 3). A log date later than today gives a negative age and is passed over as well.
  int age = day_number(today) - day_number(*last);
  if (age <= kDaysWithoutARun) {
    return;
  }
  found.warn(kLogPathValue, line,
             "the log's last run is of " + quoted_escaped(day.date) + ", " + std::to_string(age) +
                 " days before today (" + iso_date_text(today) +
                 "): the mail processor may have stopped running",
             "look at the board's nightly event that starts it, and at whether it still writes "
             "its log to " +
                 quoted_escaped(log_path),
             FindingKind::kFeed);
}

}  // namespace

void judge_feed(FindingList& found, const CheckFacts& facts) {
  const LogFacts& log = facts.log;
  if (!log.counted()) {
    return;
  }
  const std::string& path = facts.config.loaded.config.log_path;
  int line = facts.config.sources.values[kLogPathValue].line;
  // The erase below finds the period row's warning only because find_problems() calls
  // judge_period() before this method. In the other order both findings would be shown.
  if (std::optional<std::string> why = why_no_run_kept(log.days)) {
    // Then the period row is empty: this finding says why, not the one of
    // its width.
    std::erase_if(found.list(),
                  [](const Finding& finding) { return finding.kind == FindingKind::kPeriodWidth; });
    found.fail(kLogPathValue, line,
               *why + ", so with those dates a run would have nothing to count and would fail",
               "give other dates to --since and --until, or look at the dates of the log's "
               "begin lines",
               FindingKind::kFeed, std::string(operation_text(Operation::kCount)));
    return;
  }
  // back() on an empty list of days is undefined, so this must stay ahead of it.
  if (log.stats.begin_lines == 0 || log.days.days.empty()) {
    return;
  }
  const LogDay& last = log.days.days.back();
  judge_last_day(found, last, line);
  if (facts.today) {
    judge_age(found, last, *facts.today, path, line);
  }
}

}  // namespace quorveld
