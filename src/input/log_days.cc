#include "input/log_days.h"

#include <limits>
#include <utility>

#include "input/decimal.h"
#include "input/totals.h"

namespace quorveld {
namespace {

// a - b, staying at the 64-bit limit; a total at the limit stays there.
std::int64_t difference(std::int64_t a, std::int64_t b) {
  std::int64_t result;
  if (at_the_limit(a)) {
    return a;
  }
  if (__builtin_sub_overflow(a, b, &result)) {
    return b < 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
  }
  return result;
}

MessageCounts counts_less(const MessageCounts& counts, const MessageCounts& less) {
  MessageCounts result;
  for (const TotalKind& total : kTotals) {
    result.*total.count = difference(counts.*total.count, less.*total.count);
  }
  return result;
}

std::optional<int> day_number_of(std::string_view date) {
  std::optional<CalendarDate> calendar = read_log_date(date);
  return calendar ? std::optional(day_number(*calendar)) : std::nullopt;
}

// The period of the runs --since keeps, in place of the whole log's.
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
  if (!days.by_since || runs_counted(days) > 0) {
    return std::nullopt;
  }
  return days.since ? "no run of the log is of " + iso_date_text(*days.since) + " or later"
                    : "no run of the log has a date";
}

void add_counts(const MessageCounts& from, MessageCounts* to) {
  for (const TotalKind& total : kTotals) {
    to->*total.count = saturating_add(to->*total.count, from.*total.count);
  }
}

bool DayTally::kept_by_date(const std::optional<int>& day) const {
  if (!settings_.since || by_last_days()) {
    return true;
  }
  return day && *day >= day_number(settings_.since->date);
}

void DayTally::begin(std::string_view date, std::string_view time) {
  bool new_day = runs_ == 0 || date != run_date_.view();
  if (runs_ == 0) {
    first_day_date_.assign(date);
  }
  ++runs_;
  if (new_day) {
    open_day(date, time);
  } else if (LogDay* day = run_day()) {
    ++day->runs;
    day->last.assign(time);
    day->complete = false;
  }
  if (by_last_days()) {
    note_run_date(time, new_day);
  }
}

void DayTally::open_day(std::string_view date, std::string_view time) {
  run_date_.assign(date);
  // Only --since needs the calendar date, and reading it costs on a log of
  // many short days.
  run_day_number_ = settings_.since ? day_number_of(date) : std::nullopt;
  run_kept_ = kept_by_date(run_day_number_);
  if (!run_kept_) {
    return;
  }
  LogDay day;
  day.date = run_date_;
  day.runs = 1;
  day.first.assign(time);
  day.last = day.first;
  if (!first_kept_) {
    first_kept_ = DayStart{day.date, day.first};
  }
  push_day(day);
}

void DayTally::push_day(const LogDay& day) {
  LogDay pushed_out;
  if (days_.push(day, &pushed_out)) {
    ++earlier_days_;
    earlier_runs_ += pushed_out.runs;
    add_counts(pushed_out.counts, &earlier_);
  }
}

void DayTally::note_run_date(std::string_view time, bool new_day) {
  if (!run_day_number_) {
    return;
  }
  int day = *run_day_number_;
  if (!latest_ || day > *latest_) {
    latest_ = day;
    drop_dates_before_window();
  }
  if (day <= *latest_ - settings_.since->last_days) {
    return;
  }
  auto [place, added] = dates_.try_emplace(day);
  DateRuns& runs = place->second;
  if (added) {
    runs.first_run = runs_;
    runs.first_date = run_date_;
    runs.first_time.assign(time);
  }
  runs.days += new_day ? 1 : 0;
  ++runs.runs;
  runs.last_run = runs_;
  runs.last_date = run_date_;
  runs.last_time.assign(time);
}

void DayTally::drop_dates_before_window() {
  if (latest_) {
    dates_.erase(dates_.begin(), dates_.upper_bound(*latest_ - settings_.since->last_days));
  }
}

LogDay* DayTally::run_day() {
  return runs_ > 0 && run_kept_ ? &days_.back() : nullptr;
}

DayTally::DateRuns* DayTally::run_dates() {
  if (!by_last_days() || runs_ == 0 || !run_day_number_) {
    return nullptr;
  }
  auto place = dates_.find(*run_day_number_);
  return place == dates_.end() ? nullptr : &place->second;
}

void DayTally::exit(std::string_view time) {
  if (runs_ == 0) {
    lead_.exit_time = LogField(time);
    return;
  }
  if (LogDay* day = run_day()) {
    day->last.assign(time);
    day->complete = true;
  }
  if (DateRuns* runs = run_dates()) {
    runs->last_time.assign(time);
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
  if (DateRuns* runs = run_dates()) {
    runs->counts.*total = saturating_add(runs->counts.*total, value);
  }
}

MessageCounts* DayTally::counts_sink() {
  if (by_last_days()) {
    return nullptr;
  }
  return runs_ > 0 && run_kept_ ? &days_.back().counts : nullptr;
}

void DayTally::absorb(const DayTally& later) {
  take_lead(later.lead_);
  if (later.runs_ == 0) {
    return;
  }
  bool continues = runs_ > 0 && later.first_day_date_ == run_date_;
  take_days(later, continues);
  if (by_last_days()) {
    take_dates(later, continues);
  }
  if (!first_kept_) {
    first_kept_ = later.first_kept_;
  }
  if (runs_ == 0) {
    first_day_date_ = later.first_day_date_;
  }
  runs_ += later.runs_;
  run_date_ = later.run_date_;
  run_day_number_ = later.run_day_number_;
  run_kept_ = later.run_kept_;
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
    }
  }
  if (DateRuns* runs = run_dates()) {
    add_counts(lead.counts, &runs->counts);
    if (lead.exit_time) {
      runs->last_time = *lead.exit_time;
    }
  }
}

// Where the later stretch's first day goes on with this one's last, the two
// are one day. When that day is among the later stretch's earlier days, this
// stretch's part of it goes there too, as the later days push it out.
void DayTally::take_days(const DayTally& later, bool continues) {
  std::size_t from = 0;
  if (continues && run_kept_) {
    if (later.earlier_days_ == 0) {
      LogDay& day = days_.back();
      const LogDay& rest = later.days_[0];
      day.runs += rest.runs;
      add_counts(rest.counts, &day.counts);
      day.last = rest.last;
      day.complete = rest.complete;
      from = 1;
    } else {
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

void DayTally::take_dates(const DayTally& later, bool continues) {
  if (later.latest_ && (!latest_ || *later.latest_ > *latest_)) {
    latest_ = later.latest_;
  }
  for (const auto& [day, runs] : later.dates_) {
    auto [place, added] = dates_.try_emplace(day, runs);
    DateRuns& into = place->second;
    if (added) {
      into.first_run += runs_;
      into.last_run += runs_;
      continue;
    }
    add_counts(runs.counts, &into.counts);
    into.days += runs.days - (continues && run_day_number_ == day ? 1 : 0);
    into.runs += runs.runs;
    into.last_run = runs.last_run + runs_;
    into.last_date = runs.last_date;
    into.last_time = runs.last_time;
  }
  drop_dates_before_window();
}

LogDays DayTally::finish(LogStats* stats) const {
  if (by_last_days()) {
    return finish_by_last_days(stats);
  }
  LogDays found;
  for (std::size_t k = 0; k < days_.size(); ++k) {
    found.days.push_back(days_[k]);
  }
  found.earlier_days = earlier_days_;
  found.earlier_runs = earlier_runs_;
  found.earlier = earlier_;
  found.by_since = settings_.since.has_value();
  if (settings_.since) {
    found.since = settings_.since->date;
    keep_runs_by_date(stats);
  } else if (lead_.counted) {
    found.before_first_run = lead_.counts;
  }
  return found;
}

// Every day kept holds runs --since keeps, and only those.
void DayTally::keep_runs_by_date(LogStats* stats) const {
  MessageCounts kept = earlier_;
  for (std::size_t k = 0; k < days_.size(); ++k) {
    add_counts(days_[k].counts, &kept);
  }
  static_cast<MessageCounts&>(*stats) = kept;
  if (first_kept_) {
    set_period(stats, first_kept_->date, first_kept_->time, days_.back().date, days_.back().last,
               true);
  } else {
    set_period(stats, "", "", "", "", false);
  }
}

LogDays DayTally::finish_by_last_days(LogStats* stats) const {
  LogDays found;
  found.by_since = true;
  MessageCounts kept;
  std::int64_t days = 0;
  std::int64_t earlier_runs = 0;
  const DateRuns* first = nullptr;
  const DateRuns* last = nullptr;
  for (const auto& [day, runs] : dates_) {
    add_counts(runs.counts, &kept);
    days += runs.days;
    earlier_runs += runs.runs;
    first = first == nullptr || runs.first_run < first->first_run ? &runs : first;
    last = last == nullptr || runs.last_run > last->last_run ? &runs : last;
  }
  MessageCounts shown;
  if (latest_) {
    int start = *latest_ - settings_.since->last_days + 1;
    found.since = date_of_day_number(start);
    for (std::size_t k = 0; k < days_.size(); ++k) {
      const LogDay& day = days_[k];
      std::optional<int> number = day_number_of(day.date);
      if (number && *number >= start) {
        found.days.push_back(day);
        add_counts(day.counts, &shown);
        earlier_runs -= day.runs;
      }
    }
  }
  found.earlier_days = days - static_cast<std::int64_t>(found.days.size());
  found.earlier_runs = earlier_runs;
  found.earlier = counts_less(kept, shown);
  static_cast<MessageCounts&>(*stats) = kept;
  if (first != nullptr) {
    set_period(stats, first->first_date, first->first_time, last->last_date, last->last_time, true);
  } else {
    set_period(stats, "", "", "", "", false);
  }
  return found;
}

}  // namespace quorveld
