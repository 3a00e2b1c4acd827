// A plain reference of the days of a log, for the differential tests and
// the fuzzer: every run of the log kept in a list, grouped into days and
// filtered by --since only at the end, with nothing merged.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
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
  // With --since: the totals and the period of the runs it keeps.
  MessageCounts kept;
  std::string start_date, start_time, end_date, end_time;
};

inline ReferenceDays reference_days(const std::string& bytes, const DaySettings& settings) {
  ReferenceLog log = reference_runs(bytes);
  // Whether each run counts, and from which date on with a number of days.
  std::optional<int> start;
  bool by_days = settings.since && settings.since->last_days > 0;
  if (settings.since && !by_days) {
    start = day_number(settings.since->date);
  }
  if (by_days) {
    std::optional<int> latest;
    for (const ReferenceRun& run : log.runs) {
      if (run.day_number && (!latest || *run.day_number > *latest)) {
        latest = run.day_number;
      }
    }
    if (latest) {
      start = *latest - settings.since->last_days + 1;
    }
  }
  auto run_kept = [&](const ReferenceRun& run) {
    return !settings.since || (start && run.day_number && *run.day_number >= *start);
  };
  ReferenceDays found;
  // Every day, then the ones kept.
  std::vector<LogDay> all;
  for (std::size_t r = 0; r < log.runs.size(); ++r) {
    const ReferenceRun& run = log.runs[r];
    if (r == 0 || run.date != log.runs[r - 1].date) {
      all.push_back(
          LogDay{LogField(run.date), 0, {}, LogField(run.first), LogField(run.last), false});
    }
    LogDay& day = all.back();
    ++day.runs;
    for (const auto& [total, value] : run.counts) {
      add_to(day.counts, total, value);
    }
    day.last = run.last;
    day.complete = run.exited;
  }
  auto kept_day = [&](const LogDay& day) {
    std::optional<CalendarDate> date = read_log_date(day.date);
    return !settings.since || (start && date && day_number(*date) >= *start);
  };
  std::vector<LogDay> kept;
  for (const LogDay& day : all) {
    if (kept_day(day)) {
      kept.push_back(day);
    }
  }
  // A number of days shows those among the last days of the whole log.
  std::vector<LogDay> shown;
  const std::vector<LogDay>& from = by_days ? all : kept;
  for (std::size_t k = from.size() > settings.keep ? from.size() - settings.keep : 0;
       k < from.size(); ++k) {
    if (kept_day(from[k])) {
      shown.push_back(from[k]);
    }
  }
  found.days.days = shown;
  found.days.earlier_days = static_cast<std::int64_t>(kept.size() - shown.size());
  for (const LogDay& day : kept) {
    found.days.earlier_runs += day.runs;
  }
  for (const LogDay& day : shown) {
    found.days.earlier_runs -= day.runs;
  }
  for (std::size_t k = 0; k + shown.size() < kept.size() && !by_days; ++k) {
    add_all(found.days.earlier, kept[k].counts);
  }
  if (!settings.since) {
    if (!log.before.empty()) {
      found.days.before_first_run = MessageCounts();
      for (const auto& [total, value] : log.before) {
        add_to(*found.days.before_first_run, total, value);
      }
    }
    return found;
  }
  if (start) {
    found.days.since = date_of_day_number(*start);
  }
  // The totals of the runs kept: by days, each date's runs added up and the
  // dates in order; by a date, each day's and the days in order.
  if (by_days) {
    std::map<int, MessageCounts> dates;
    for (const ReferenceRun& run : log.runs) {
      if (run_kept(run)) {
        for (const auto& [total, value] : run.counts) {
          add_to(dates[*run.day_number], total, value);
        }
      }
    }
    for (const auto& [day, sum] : dates) {
      add_all(found.kept, sum);
    }
    MessageCounts shown_sum;
    for (const LogDay& day : shown) {
      add_all(shown_sum, day.counts);
    }
    auto less = [](std::int64_t a, std::int64_t b) {
      if (stuck_at_a_limit(a)) {
        return a;
      }
      __int128 d = static_cast<__int128>(a) - b;
      d = std::min<__int128>(d, std::numeric_limits<std::int64_t>::max());
      return static_cast<std::int64_t>(
          std::max<__int128>(d, std::numeric_limits<std::int64_t>::min()));
    };
    for (const auto& [keyword, count] : kReferenceKeywords) {
      found.days.earlier.*count = less(found.kept.*count, shown_sum.*count);
    }
  } else {
    for (const LogDay& day : kept) {
      add_all(found.kept, day.counts);
    }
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
  return "[" + std::string(day.date.view()) + " runs " + std::to_string(day.runs) + " " +
         counts_text(day.counts) + " " + std::string(day.first.view()) + "-" +
         std::string(day.last.view()) + (day.complete ? "" : " no exit") + "]";
}

inline std::string days_text(const LogDays& days) {
  std::string text = std::to_string(days.earlier_days) + " earlier with " +
                     std::to_string(days.earlier_runs) + " runs " + counts_text(days.earlier);
  if (days.before_first_run) {
    text += ", before " + counts_text(*days.before_first_run);
  }
  if (days.since) {
    text += ", since " + iso_date_text(*days.since);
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
