/*
 * Groups the runs of a stretch of the log into rows of one date, week or month, keeping the newest
 * rows in a ring and folding older ones into sums. begin() settles the current run's row and
 * whether the dates keep it; exit lines and counts then go to the ring's newest row, or to the
 * lead while no run has begun. absorb() joins the tally of the stretch that follows, and finish()
 * hands out the result.
 */
#include "input/log_days.h"

#include "input/decimal.h"
#include "input/totals.h"

namespace quorveld {
namespace {

// The period of the runs the dates keep, in place of the whole log's.
void set_period(LogStats* stats, std::string_view start_date, std::string_view start_time,
                std::string_view end_date, std::string_view end_time, bool any) {
  stats->start_date.assign(start_date);
  stats->start_time.assign(start_time);
  stats->end_date.assign(end_date);
  stats->end_time.assign(end_time);
  stats->begin_seen = any;
}

}  // namespace

std::int64_t runs_counted(const LogDays& days) {
  std::int64_t runs = days.earlier_runs;
  for (const LogDay& day : days.days) {
    runs += day.runs;
  }
  return runs;
}

std::optional<std::string> why_no_run_kept(const LogDays& days) {
  const DateRange& range = days.range;
  // Past this test at least one end is set, so where from is missing, until can be read.
  if (!range.any() || runs_counted(days) > 0) {
    return std::nullopt;
  }
  std::string why = "no run of the log is of ";
  if (range.from && range.until) {
    return why + iso_date_text(*range.from) + " to " + iso_date_text(*range.until);
  }
  return range.from ? why + iso_date_text(*range.from) + " or later"
                    : why + iso_date_text(*range.until) + " or earlier";
}

void add_counts(const MessageCounts& from, MessageCounts* to) {
  for (const TotalKind& total : kTotals) {
    to->*total.count = saturating_add(to->*total.count, from.*total.count);
  }
}

// The row a run of `date` belongs to, and whether its date reads as none.
void DayTally::take_date(std::string_view date) {
  run_date_.assign(date);
  run_kept_ = true;
  row_ = run_date_;
  row_undated_ = false;
  // Reading the calendar date costs on a log of many short days: only the
  // dates asked for and the weeks and months need it.
  if (!reads_dates()) {
    return;
  }
  std::optional<CalendarDate> calendar = read_log_date(date);
  // With dates asked for, a field that reads as no date drops its run; without them the run is
  // kept and the field itself stays the row's name.
  run_kept_ = !settings_.range.any() || (calendar && settings_.range.holds(*calendar));
  row_undated_ = !calendar;
  if (calendar && settings_.group == DayGrouping::kWeek) {
    row_.assign(iso_week_text(*calendar));
  } else if (calendar && settings_.group == DayGrouping::kMonth) {
    row_.assign(month_text(*calendar));
  }
}

void DayTally::begin(std::string_view date, std::string_view time) {
  // Taken before take_date() overwrites the previous run's state. A dropped run in between ends
  // the row, so the same date after it starts a new one.
  bool in_row = runs_ > 0 && run_kept_;
  LogField row = row_;
  if (runs_ == 0 || date != run_date_.view()) {
    take_date(date);
  }
  in_row = in_row && run_kept_ && row_ == row;
  // Noted even for a dropped run, as absorb() needs the stretch's true first run to tell whether
  // the row before it goes on.
  if (runs_++ == 0) {
    first_run_kept_ = run_kept_;
    first_row_ = row_;
  }
  if (!run_kept_) {
    return;
  }
  if (in_row) {
    LogDay& day = days_.back();
    ++day.runs;
    day.last.assign(time);
    day.complete = false;
  } else {
    LogDay day;
    day.date = row_;
    day.runs = 1;
    day.first.assign(time);
    day.last = day.first;
    day.undated = row_undated_ && settings_.group != DayGrouping::kDay;
    push_day(day);
  }
  last_kept_ = RunMark{run_date_, LogField(time)};
  if (!first_kept_) {
    first_kept_ = last_kept_;
  }
}

void DayTally::push_day(const LogDay& day) {
  LogDay pushed_out;
  if (days_.push(day, &pushed_out)) {
    ++earlier_days_;
    earlier_runs_ += pushed_out.runs;
    add_counts(pushed_out.counts, &earlier_);
  }
}

LogDay* DayTally::run_day() {
  // A kept run's row is the ring's newest, since begin() either pushed it or added to it. For a
  // dropped run the newest row would be an earlier run's, so its counts must not go there.
  return runs_ > 0 && run_kept_ ? &days_.back() : nullptr;
}

void DayTally::exit(std::string_view time) {
  if (runs_ == 0) {
    lead_.exit_time = LogField(time);
    return;
  }
  if (LogDay* day = run_day()) {
    day->last.assign(time);
    day->complete = true;
    last_kept_->time.assign(time);
  }
}

void DayTally::count(std::int64_t MessageCounts::*total, std::int64_t value) {
  if (runs_ == 0) {
    lead_.counts.*total = saturating_add(lead_.counts.*total, value);
    lead_.counted = true;
    return;
  }
  if (LogDay* day = run_day()) {
    day->counts.*total = saturating_add(day->counts.*total, value);
  }
}

MessageCounts* DayTally::counts_sink() {
  LogDay* day = run_day();
  return day != nullptr ? &day->counts : nullptr;
}

void DayTally::absorb(const DayTally& later) {
  // The lead goes first, while the run state is still this stretch's, because it belongs to the
  // run open at this stretch's end. With no begin line in the later stretch that run stays open,
  // and nothing else changes.
  take_lead(later.lead_);
  if (later.runs_ == 0) {
    return;
  }
  bool continues = runs_ > 0 && run_kept_ && later.first_run_kept_ && later.first_row_ == row_;
  take_days(later, continues);
  if (!first_kept_) {
    first_kept_ = later.first_kept_;
  }
  if (later.last_kept_) {
    last_kept_ = later.last_kept_;
  }
  if (runs_ == 0) {
    first_run_kept_ = later.first_run_kept_;
    first_row_ = later.first_row_;
  }
  // The run state moves on only now, as the steps above need the old one.
  runs_ += later.runs_;
  run_date_ = later.run_date_;
  run_kept_ = later.run_kept_;
  row_ = later.row_;
  row_undated_ = later.row_undated_;
}

void DayTally::take_lead(const Lead& lead) {
  if (runs_ == 0) {
    add_counts(lead.counts, &lead_.counts);
    lead_.counted = lead_.counted || lead.counted;
    if (lead.exit_time) {
      lead_.exit_time = lead.exit_time;
    }
    return;
  }
  if (LogDay* day = run_day()) {
    add_counts(lead.counts, &day->counts);
    if (lead.exit_time) {
      day->last = *lead.exit_time;
      day->complete = true;
      last_kept_->time = *lead.exit_time;
    }
  }
}

// Where the later stretch's first day goes on with this one's last, the two
// are one day. When that day is among the later stretch's earlier days, this
// stretch's part of it goes there too, as the later days push it out.
void DayTally::take_days(const DayTally& later, bool continues) {
  std::size_t from = 0;
  if (continues) {
    if (later.earlier_days_ == 0) {
      LogDay& day = days_.back();
      const LogDay& rest = later.days_[0];
      day.runs += rest.runs;
      add_counts(rest.counts, &day.counts);
      day.last = rest.last;
      day.complete = rest.complete;
      from = 1;
    } else {
      // The shared day is counted twice below: when the later days push it out of this ring, and
      // in later.earlier_days_. With 2 days kept, A B joined with B C D starts at -1, C and D push
      // out A and B for 1, and later's 1 makes 2.
      --earlier_days_;
    }
  }
  for (std::size_t k = from; k < later.days_.size(); ++k) {
    push_day(later.days_[k]);
  }
  earlier_days_ += later.earlier_days_;
  earlier_runs_ += later.earlier_runs_;
  add_counts(later.earlier_, &earlier_);
}

LogDays DayTally::finish(LogStats* stats) const {
  LogDays found;
  for (std::size_t k = 0; k < days_.size(); ++k) {
    found.days.push_back(days_[k]);
  }
  found.earlier_days = earlier_days_;
  found.earlier_runs = earlier_runs_;
  found.earlier = earlier_;
  found.range = settings_.range;
  found.group = settings_.group;
  if (settings_.range.any()) {
    keep_runs_by_date(stats);
  } else if (lead_.counted) {
    found.before_first_run = lead_.counts;
  }
  return found;
}

// Every day kept holds runs the dates keep, and only those.
void DayTally::keep_runs_by_date(LogStats* stats) const {
  // The totals are those of the rows pushed out plus those in the ring; the cast below replaces
  // the counts alone and leaves the other fields of *stats.
  MessageCounts kept = earlier_;
  for (std::size_t k = 0; k < days_.size(); ++k) {
    add_counts(days_[k].counts, &kept);
  }
  static_cast<MessageCounts&>(*stats) = kept;
  // The marks do not depend on the ring, so the period starts at the first run kept even when its
  // day has been pushed out.
  if (first_kept_) {
    set_period(stats, first_kept_->date, first_kept_->time, last_kept_->date, last_kept_->time,
               true);
  } else {
    set_period(stats, "", "", "", "", false);
  }
}

}  // namespace quorveld
