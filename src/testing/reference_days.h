// A plain reference of the days of a log, for the differential tests and
// the fuzzer: every run of the log kept in a list, those the dates keep
// grouped into rows, and the last rows taken only at the end, with nothing
// merged.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/log_dates.h"
#include "input/log_days.h"
#include "testing/reference_scan.h"

namespace quorveld::testing_support {

struct ReferenceRun {
  std::string date;
  std::optional<int> day_number;
  std::string first, last;
  bool exited = false;
  // The count of each keyword found, by its place in kReferenceKeywords.
  std::vector<std::pair<std::size_t, std::int64_t>> counts;
};

inline void add_to(MessageCounts& counts, std::size_t keyword, std::int64_t value) {
  std::int64_t& count = counts.*kReferenceKeywords[keyword].second;
  count = clamp_add(count, value);
}

inline void add_all(MessageCounts& counts, const MessageCounts& more) {
  for (std::size_t k = 0; k < std::size(kReferenceKeywords); ++k) {
    add_to(counts, k, more.*kReferenceKeywords[k].second);
  }
}

struct ReferenceLog {
  std::vector<ReferenceRun> runs;
  std::vector<std::pair<std::size_t, std::int64_t>> before;  // counts before the first run
};

// The runs of a log, with every count in its run, as the line path takes a
// line: its begin first, then its exit, then its counts.
inline ReferenceLog reference_runs(const std::string& bytes) {
  ReferenceLog log;
  for (const std::string& piece : reference_pieces(bytes)) {
    std::string_view text = piece;
    if (!text.empty() && text.back() == '\n') {
      text.remove_suffix(1);
    }
    std::size_t column = text.find(" DERIV ") != std::string_view::npos ? 9 : 2;
    std::string time = column < text.size() ? std::string(text.substr(column, 8)) : "";
    if (text.find("  Begin Alexi/Mail ") != std::string_view::npos) {
      std::size_t comma = text.find(", ");
      ReferenceRun run;
      run.date = comma == std::string_view::npos ? "" : std::string(text.substr(comma + 2, 7));
      if (std::optional<CalendarDate> date = read_log_date(run.date)) {
        run.day_number = day_number(*date);
      }
      run.first = run.last = time;
      log.runs.push_back(run);
    }
    if (text.find(" Exiting with errorlevel ") != std::string_view::npos && !log.runs.empty()) {
      log.runs.back().last = time;
      log.runs.back().exited = true;
    }
    for (std::size_t k = 0; k < std::size(kReferenceKeywords); ++k) {
      std::string_view keyword = kReferenceKeywords[k].first;
      std::size_t at = text.find(keyword);
      if (at != std::string_view::npos) {
        std::string_view value = text.substr(at + keyword.size());
        value = value.substr(0, value.find(' '));
        auto& into = log.runs.empty() ? log.before : log.runs.back().counts;
        into.push_back({k, reference_count(value)});
      }
    }
  }
  return log;
}

struct ReferenceDays {
  LogDays days;
  // With dates asked for: the totals and the period of the runs they keep.
  MessageCounts kept;
  std::string start_date, start_time, end_date, end_time;
};

// The row a run's date belongs to as `group` makes rows, and whether the
// date reads as none.
inline std::string reference_row(const std::string& date, DayGrouping group, bool* undated) {
  std::optional<CalendarDate> calendar = read_log_date(date);
  *undated = !calendar && group != DayGrouping::kDay;
  if (!calendar || group == DayGrouping::kDay) {
    return date;
  }
  return group == DayGrouping::kWeek ? iso_week_text(*calendar) : month_text(*calendar);
}

inline ReferenceDays reference_days(const std::string& bytes, const DaySettings& settings) {
  ReferenceLog log = reference_runs(bytes);
  auto run_kept = [&](const ReferenceRun& run) {
    std::optional<CalendarDate> date = read_log_date(run.date);
    return !settings.range.any() || (date && settings.range.holds(*date));
  };
  // Every row of the runs kept, one after another in the log, then the last
  // ones of them.
  std::vector<LogDay> kept;
  std::optional<std::string> row_before;  // none after a run dropped
  for (const ReferenceRun& run : log.runs) {
    bool undated = false;
    std::string row = reference_row(run.date, settings.group, &undated);
    if (!run_kept(run)) {
      row_before.reset();
      continue;
    }
    if (row != row_before) {
      LogDay day{LogField(row), 0, {}, LogField(run.first), LogField(run.last), false};
      day.undated = undated;
      kept.push_back(day);
    }
    row_before = row;
    LogDay& day = kept.back();
    ++day.runs;
    for (const auto& [total, value] : run.counts) {
      add_to(day.counts, total, value);
    }
    day.last = run.last;
    day.complete = run.exited;
  }
  ReferenceDays found;
  std::size_t first_shown = kept.size() > settings.keep ? kept.size() - settings.keep : 0;
  found.days.days.assign(kept.begin() + static_cast<std::ptrdiff_t>(first_shown), kept.end());
  found.days.earlier_days = static_cast<std::int64_t>(first_shown);
  for (std::size_t k = 0; k < first_shown; ++k) {
    found.days.earlier_runs += kept[k].runs;
    add_all(found.days.earlier, kept[k].counts);
  }
  found.days.range = settings.range;
  found.days.group = settings.group;
  if (!settings.range.any()) {
    if (!log.before.empty()) {
      found.days.before_first_run = MessageCounts();
      for (const auto& [total, value] : log.before) {
        add_to(*found.days.before_first_run, total, value);
      }
    }
    return found;
  }
  for (const LogDay& day : kept) {
    add_all(found.kept, day.counts);
  }
  const ReferenceRun* first = nullptr;
  const ReferenceRun* last = nullptr;
  for (const ReferenceRun& run : log.runs) {
    if (run_kept(run)) {
      first = first ? first : &run;
      last = &run;
    }
  }
  if (first != nullptr) {
    found.start_date = first->date;
    found.start_time = first->first;
    found.end_date = last->date;
    found.end_time = last->last;
  }
  return found;
}

// The counts in the order of kReferenceKeywords, "149/61/23/5/9/4/1".
inline std::string counts_text(const MessageCounts& c) {
  std::string text;
  for (const auto& [keyword, count] : kReferenceKeywords) {
    text += (text.empty() ? "" : "/") + std::to_string(c.*count);
  }
  return text;
}

inline std::string day_text(const LogDay& day) {
  return "[" + std::string(day.date.view()) + (day.undated ? " undated" : "") + " runs " +
         std::to_string(day.runs) + " " + counts_text(day.counts) + " " +
         std::string(day.first.view()) + "-" + std::string(day.last.view()) +
         (day.complete ? "" : " no exit") + "]";
}

inline std::string days_text(const LogDays& days) {
  std::string text = std::to_string(days.earlier_days) + " earlier with " +
                     std::to_string(days.earlier_runs) + " runs " + counts_text(days.earlier);
  if (days.before_first_run) {
    text += ", before " + counts_text(*days.before_first_run);
  }
  if (days.range.from) {
    text += ", from " + iso_date_text(*days.range.from);
  }
  if (days.range.until) {
    text += ", until " + iso_date_text(*days.range.until);
  }
  for (const LogDay& day : days.days) {
    text += " " + day_text(day);
  }
  return text;
}

// Empty when the scan found what the reference did, else both. With
// --since, the totals and the period of `stats` are compared too.
inline std::string same_days(const LogDays& found, const LogStats& stats,
                             const ReferenceDays& reference, bool since) {
  std::string mine = days_text(found);
  std::string theirs = days_text(reference.days);
  if (since) {
    mine += " kept " + counts_text(stats) + " " + stats.start_date + "|" + stats.start_time + "|" +
            stats.end_date + "|" + stats.end_time;
    theirs += " kept " + counts_text(reference.kept) + " " + reference.start_date + "|" +
              reference.start_time + "|" + reference.end_date + "|" + reference.end_time;
  }
  return mine == theirs ? "" : "found " + mine + "\nreference " + theirs;
}

}  // namespace quorveld::testing_support
