// The days of the log: the mail processor's runs grouped by the date their
// begin lines carry, in the order of the log, and the runs --since keeps. A
// tally is fed the begin lines, exit lines and counts of a stretch of the
// log in order; the tallies of stretches scanned apart (the parallel scan's
// chunks) are joined in order into what one tally of the whole log finds.
// It keeps only the last days asked for, so its memory does not grow with
// the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/log_dates.h"
#include "input/log_stats.h"

namespace quorveld {

// One day: the runs, one after another in the log, whose begin lines carry
// the same date field.
struct LogDay {
  std::string date;  // the date field as written
  std::int64_t runs = 0;
  MessageCounts counts;
  std::string first;      // the time of its first begin line
  std::string last;       // the time of its last begin or exit line
  bool complete = false;  // its last run has an exit line
};

inline constexpr std::size_t kMostDaysKept = Since::kMostDays;

struct DaySettings {
  std::size_t keep = 1;  // the last days kept, 1 to kMostDaysKept
  std::optional<Since> since;
};

// What the days of the whole log came to.
struct LogDays {
  // The last days (of the runs --since keeps), oldest first, and the days
  // before them with their runs and counts.
  std::vector<LogDay> days;
  std::int64_t earlier_days = 0;
  std::int64_t earlier_runs = 0;
  MessageCounts earlier;
  // The counts before the first begin line, when there are any; never with
  // --since, which keeps runs only.
  std::optional<MessageCounts> before_first_run;
  // With --since, the first date it keeps (none for a number of days in a
  // log without a date).
  std::optional<CalendarDate> since;
};

// The runs the totals count: those of the days kept and of the days before
// them.
std::int64_t runs_counted(const LogDays& days);

// a + b for each count, staying at the limit.
void add_counts(const MessageCounts& from, MessageCounts* to);

class DayTally {
 public:
  explicit DayTally(const DaySettings& settings) : settings_(settings) {}
  const DaySettings& settings() const { return settings_; }

  // A line's begin, its exit and its counts come in this order, as the line
  // path takes them. `date` and `time` are the fields the period takes.
  void begin(std::string_view date, std::string_view time);
  void exit(std::string_view time);
  void count(std::int64_t MessageCounts::*total, std::int64_t value);

  // Goes on with what `later` found in the stretch of the log right after
  // this tally's.
  void absorb(const DayTally& later);

  // The days found. With --since, *stats gets the totals and the period of
  // the runs it keeps (its lines and begin lines stay the whole log's).
  LogDays finish(LogStats* stats) const;

 private:
  // What stands before the stretch's first begin line: for the whole log,
  // the counts before the first run; for a later stretch, the end of the run
  // that the stretch before it ended in.
  struct Lead {
    MessageCounts counts;
    bool counted = false;
    std::optional<std::string> exit_time;
  };
  // For --since with a number of days: the runs of one date, counted by
  // their place among the stretch's runs.
  struct DateRuns {
    MessageCounts counts;
    std::int64_t days = 0;
    std::int64_t runs = 0;
    std::int64_t first_run = 0;
    std::string first_date, first_time;
    std::int64_t last_run = 0;
    std::string last_date, last_time;
  };

  bool by_last_days() const { return settings_.since && settings_.since->last_days > 0; }
  bool kept_by_date(const std::optional<int>& day) const;
  void open_day(std::string_view date, std::string_view time);
  void push_day(LogDay day);
  void note_run_date(std::string_view time, bool new_day);
  void drop_dates_before_window();
  // The day and the date's runs the current run adds to, or null.
  LogDay* run_day();
  DateRuns* run_dates();
  void take_lead(const Lead& lead);
  void take_days(const DayTally& later, bool continues);
  void take_dates(const DayTally& later, bool continues);
  LogDays finish_by_last_days(LogStats* stats) const;
  void keep_runs_by_date(LogStats* stats) const;

  DaySettings settings_;
  Lead lead_;
  std::int64_t runs_ = 0;
  // The run the stretch is in since its first begin line.
  std::string run_date_;
  std::optional<int> run_day_number_;
  bool run_kept_ = false;  // its day is among days_: no --since by date drops it
  // The stretch's first day, for joining it to the last one before it.
  std::string first_day_date_;
  // The date and first time of the first day kept, for the period of a
  // --since by date.
  struct DayStart {
    std::string date, time;
  };
  std::optional<DayStart> first_kept_;
  std::deque<LogDay> days_;
  std::int64_t earlier_days_ = 0;
  std::int64_t earlier_runs_ = 0;
  MessageCounts earlier_;
  // For --since with a number of days, the runs of each date from the
  // latest date less that number on; older dates can no longer count.
  std::map<int, DateRuns> dates_;
  std::optional<int> latest_;
};

}  // namespace quorveld
