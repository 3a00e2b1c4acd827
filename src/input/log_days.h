// The days of the log: the mail processor's runs grouped by the date their
// begin lines carry (or by its week or month), in the order of the log, and
// the runs --since and --until keep. A
// tally is fed the begin lines, exit lines and counts of a stretch of the
// log in order; the tallies of stretches scanned apart (the parallel scan's
// chunks) are joined in order into what one tally of the whole log finds.
// It keeps only the last days asked for, so its memory does not grow with
// the log.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/log_dates.h"
#include "input/log_stats.h"

namespace quorveld {

// A date or time field of a line, as the period takes it: at most
// LogStats::kTimeLimit characters, kept in place, so that a day of the ring
// is copied as plain bytes and never allocates.
class LogField {
 public:
  static constexpr std::size_t kCapacity = LogStats::kTimeLimit;
  static_assert(LogStats::kDateLimit <= kCapacity);

  LogField() = default;
  LogField(std::string_view text) { assign(text); }  // NOLINT: a field is its text
  LogField& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  void assign(std::string_view text) {
    size_ = static_cast<unsigned char>(std::min(text.size(), kCapacity));
    std::copy_n(text.data(), size_, bytes_.data());
  }
  std::string_view view() const { return std::string_view(bytes_.data(), size_); }
  operator std::string_view() const { return view(); }  // NOLINT: as its text
  bool operator==(const LogField& other) const { return view() == other.view(); }

 private:
  std::array<char, kCapacity> bytes_{};
  unsigned char size_ = 0;
};

// One day: the runs, one after another in the log, whose begin lines carry
// the same date field; or, grouped by weeks or months, the runs one after
// another of one week or month.
struct LogDay {
  // The date field as written; for a week "2026-W52", for a month
  // "2026-12", or the date field where it reads as no date.
  LogField date;
  std::int64_t runs = 0;
  MessageCounts counts;
  LogField first;         // the time of its first begin line
  LogField last;          // the time of its last begin or exit line
  bool complete = false;  // its last run has an exit line
  // Grouped by weeks or months: the runs of a date field that reads as no
  // date, which is `date`.
  bool undated = false;
};

// What marks a day whose last run has no exit line, in the table of days
// and in the chart of them.
inline constexpr std::string_view kNoExitMark = "!";

// The rows of the table of days that are no day, there and on the
// preview's page: the counts before the log's first begin line, and the
// days before those shown.
inline constexpr std::string_view kBeforeLabel = "Before";
inline constexpr std::string_view kEarlierLabel = "Earlier";

inline constexpr std::size_t kMostDaysKept = 366;

// The last days, at most a number of them: the newest day takes the place
// of the oldest, so that neither the days nor their memory move once the
// ring is full.
class DayRing {
 public:
  explicit DayRing(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

  std::size_t size() const { return days_.size(); }
  // Oldest first.
  const LogDay& operator[](std::size_t k) const { return days_[(first_ + k) % days_.size()]; }
  LogDay& back() { return days_[(first_ + days_.size() - 1) % days_.size()]; }
  const LogDay& back() const { return days_[(first_ + days_.size() - 1) % days_.size()]; }
  // Adds `day` as the newest. When the ring is full, the oldest day is put
  // into *pushed_out first, and true returned.
  bool push(const LogDay& day, LogDay* pushed_out) {
    if (days_.size() < capacity_) {
      days_.push_back(day);
      return false;
    }
    *pushed_out = days_[first_];
    days_[first_] = day;
    first_ = (first_ + 1) % days_.size();
    return true;
  }

 private:
  std::size_t capacity_;
  std::vector<LogDay> days_;
  std::size_t first_ = 0;
};

// What a row of the days is.
enum class DayGrouping { kDay, kWeek, kMonth };

struct DaySettings {
  std::size_t keep = 1;  // the last days (weeks, months) kept, 1 to kMostDaysKept
  DateRange range;
  DayGrouping group = DayGrouping::kDay;
};

// What the days of the whole log came to.
struct LogDays {
  // The last days (of the runs --since and --until keep), oldest first, and
  // the days before them with their runs and counts.
  std::vector<LogDay> days;
  std::int64_t earlier_days = 0;
  std::int64_t earlier_runs = 0;
  MessageCounts earlier;
  // The counts before the first begin line, when there are any; never with
  // --since or --until, which keep runs only.
  std::optional<MessageCounts> before_first_run;
  // What was asked for: the dates kept, and what a row is.
  DateRange range;
  DayGrouping group = DayGrouping::kDay;
};

// The runs the totals count: those of the days kept and of the days before
// them.
std::int64_t runs_counted(const LogDays& days);

// Where --since and --until keep no run of the log, why: "no run of the
// log is of 2027-01-01 or later" (or "or earlier" for --until, or "of
// 2026-12-01 to 2026-12-24" for both); nothing otherwise.
std::optional<std::string> why_no_run_kept(const LogDays& days);

// a + b for each count, staying at the limit.
void add_counts(const MessageCounts& from, MessageCounts* to);

class DayTally {
 public:
  explicit DayTally(const DaySettings& settings) : settings_(settings), days_(settings.keep) {}
  const DaySettings& settings() const { return settings_; }

  // A line's begin, its exit and its counts come in this order, as the line
  // path takes them. `date` and `time` are the fields the period takes.
  void begin(std::string_view date, std::string_view time);
  void exit(std::string_view time);
  void count(std::int64_t MessageCounts::*total, std::int64_t value);
  // Where the counts go until the next begin line or absorb(), for a caller
  // that adds many: the counts of the day of the current run. Null before
  // the first run and for a run the dates asked for drop.
  MessageCounts* counts_sink();

  // Goes on with what `later` found in the stretch of the log right after
  // this tally's.
  void absorb(const DayTally& later);

  // The days found. With dates asked for, *stats gets the totals and the
  // period of the runs they keep (its lines and begin lines stay the whole
  // log's).
  LogDays finish(LogStats* stats) const;

 private:
  // What stands before the stretch's first begin line: for the whole log,
  // the counts before the first run; for a later stretch, the end of the run
  // that the stretch before it ended in.
  struct Lead {
    MessageCounts counts;
    bool counted = false;
    std::optional<LogField> exit_time;
  };
  // A run's date field and a time of it, for the period of the runs kept.
  struct RunMark {
    LogField date, time;
  };

  // Whether the date field needs reading as a calendar date.
  bool reads_dates() const { return settings_.range.any() || settings_.group != DayGrouping::kDay; }
  void take_date(std::string_view date);
  void push_day(const LogDay& day);
  LogDay* run_day();
  void take_lead(const Lead& lead);
  void take_days(const DayTally& later, bool continues);
  void keep_runs_by_date(LogStats* stats) const;

  DaySettings settings_;
  Lead lead_;
  std::int64_t runs_ = 0;
  // The run the stretch is in since its first begin line: its date field,
  // whether the dates asked for keep it, and the row it belongs to.
  LogField run_date_;
  bool run_kept_ = false;
  LogField row_;
  bool row_undated_ = false;
  // The same of the stretch's first run, for joining its row to the last
  // one before it.
  bool first_run_kept_ = false;
  LogField first_row_;
  // The first and the last run kept, for the period of the dates asked for.
  std::optional<RunMark> first_kept_, last_kept_;
  DayRing days_;
  std::int64_t earlier_days_ = 0;
  std::int64_t earlier_runs_ = 0;
  MessageCounts earlier_;
};

}  // namespace quorveld
