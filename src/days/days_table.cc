#include "days/days_table.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/visible_text.h"
#include "bulletins/bulletin.h"
#include "input/log_days.h"
#include "input/totals.h"

namespace quorveld {
namespace {

constexpr std::string_view kRunsHeading = "Runs";
constexpr std::string_view kFirstHeading = "First";
constexpr std::string_view kLastHeading = "Last";
constexpr std::string_view kTotalLabel = "Total";
// The narrowest a column of counts is: six digits fit, so that seven of them
// and the rest of a row fit 80 columns.
constexpr std::size_t kCountWidth = 6;

// The narrowest the first column is: it holds a date field, a week or a
// month, or a row's label.
constexpr std::size_t kLabelWidth =
    std::max({LogStats::kDateLimit, kBeforeLabel.size(), kEarlierLabel.size(), kTotalLabel.size()});

// A text wider than the column is kept whole and pushes the rest of the line along. The comparison
// comes first because the unsigned subtraction would wrap.
std::string right(std::string_view text, std::size_t width) {
  std::string cell(width > text.size() ? width - text.size() : 0, ' ');
  return cell.append(text);
}

std::string left(std::string_view text, std::size_t width) {
  std::string cell(text);
  return cell.append(width > text.size() ? width - text.size() : 0, ' ');
}

std::string without_trailing_blanks(std::string line) {
  // For a line of blanks only, find_last_not_of() gives npos, and npos + 1 wraps to 0: everything
  // is erased and just the line feed remains.
  line.erase(line.find_last_not_of(' ') + 1);
  return line + "\n";
}

// One row of the table before it is laid out.
struct Row {
  std::string label;
  // Text rather than a number, as the row for the counts before the first run shows "-" here.
  std::string runs;
  MessageCounts counts;
  std::string first;
  std::string last;
  bool no_exit = false;
};

// How the table is laid out: the widths of its columns, and whether its
// rows are days, which have the times of their first and last run.
struct Widths {
  std::size_t label = kLabelWidth;
  std::size_t runs = kRunsHeading.size();
  std::array<std::size_t, kTotals.size()> counts;
  bool times = true;
};

Widths widths_of(const std::vector<Row>& rows, bool times) {
  Widths widths;
  widths.counts.fill(kCountWidth);
  widths.times = times;
  for (const Row& row : rows) {
    widths.label = std::max(widths.label, row.label.size());
    widths.runs = std::max(widths.runs, row.runs.size());
    for (std::size_t k = 0; k < kTotals.size(); ++k) {
      widths.counts[k] =
          std::max(widths.counts[k], std::to_string(row.counts.*kTotals[k].count).size());
    }
  }
  return widths;
}

std::string row_line(const Row& row, const Widths& widths) {
  std::string line = left(row.label, widths.label) + " " + right(row.runs, widths.runs);
  for (std::size_t k = 0; k < kTotals.size(); ++k) {
    line += " " + right(std::to_string(row.counts.*kTotals[k].count), widths.counts[k]);
  }
  if (widths.times) {
    line += " " + left(row.first, LogStats::kTimeLimit) + " " + row.last;
  }
  if (row.no_exit) {
    line += kNoExitMark;
  }
  return without_trailing_blanks(line);
}

// The words above the columns of counts: each group's word centred over its
// neighbouring columns.
std::string group_line(const Widths& widths) {
  std::string line(widths.label + 1 + widths.runs, ' ');
  for (std::size_t k = 0; k < kTotals.size();) {
    std::size_t end = k + 1;
    std::size_t span = widths.counts[k];
    while (end < kTotals.size() && kTotals[end].column_group == kTotals[k].column_group) {
      span += 1 + widths.counts[end++];
    }
    std::string_view group = kTotals[k].column_group;
    std::size_t before = span > group.size() ? (span - group.size() + 1) / 2 : 0;
    line += " " + left(std::string(before, ' ').append(group), span);
    k = end;
  }
  return without_trailing_blanks(line);
}

std::string heading_line(std::string_view heading, const Widths& widths) {
  std::string line = left(heading, widths.label) + " " + right(kRunsHeading, widths.runs);
  for (std::size_t k = 0; k < kTotals.size(); ++k) {
    line += " " + right(kTotals[k].column_heading, widths.counts[k]);
  }
  if (widths.times) {
    line += " " + left(kFirstHeading, LogStats::kTimeLimit) + " " + std::string(kLastHeading);
  }
  return without_trailing_blanks(line);
}

std::string rule_line(const Widths& widths) {
  std::string line = std::string(widths.label, '-') + " " + std::string(widths.runs, '-');
  for (std::size_t width : widths.counts) {
    line += " " + std::string(width, '-');
  }
  return line + "\n";
}

// A row of days has the times of its first and last run, and the mark of
// one that has no exit line; a week or a month has neither.
Row day_row(const LogDay& day, bool times) {
  return Row{visible_text(day.date),
             std::to_string(day.runs),
             day.counts,
             times ? visible_text(day.first) : "",
             times ? visible_text(day.last) : "",
             times && !day.complete};
}

std::string rows_wording(std::int64_t count, const RowNames& names) {
  return std::to_string(count) + " " + std::string(count == 1 ? names.one : names.several);
}

// "The last 14 of 120 days in MAIL.LOG from 2026-12-18 on".
std::string title_line(const DaysReport& report) {
  const LogDays& days = report.days;
  const RowNames& names = row_names(days.group);
  std::int64_t shown = static_cast<std::int64_t>(days.days.size());
  std::string line = shown == 0               ? "No " + std::string(names.one)
                     : days.earlier_days == 0 ? "The " + rows_wording(shown, names)
                                              : "The last " + std::to_string(shown) + " of " +
                                                    rows_wording(shown + days.earlier_days, names);
  line += " in " + visible_text(report.config.log_path);
  if (days.range.any()) {
    line += " " + dates_text(days.range);
  }
  return line + "\n";
}

std::string notes(const DaysReport& report, bool any_no_exit) {
  std::string text;
  if (report.days.before_first_run) {
    text += std::string(kBeforeLabel) + ": counted before the log's first begin line.\n";
  }
  if (report.days.earlier_days > 0) {
    text += std::string(kEarlierLabel) + ": the " +
            rows_wording(report.days.earlier_days, row_names(report.days.group)) +
            " before those shown.\n";
  }
  if (any_no_exit) {
    text += std::string(kNoExitMark) +
            ": its last run has no exit line: the mail processor stopped during it, or\n"
            "   is running now.\n";
  }
  return text.empty() ? text : "\n" + text;
}

}  // namespace

std::string days_table(const DaysReport& report) {
  const LogDays& days = report.days;
  std::vector<Row> rows;
  if (days.before_first_run) {
    rows.push_back(Row{std::string(kBeforeLabel), "-", *days.before_first_run, "", "", false});
  }
  if (days.earlier_days > 0) {
    rows.push_back(Row{std::string(kEarlierLabel), std::to_string(days.earlier_runs), days.earlier,
                       "", "", false});
  }
  bool times = days.group == DayGrouping::kDay;
  bool any_no_exit = false;
  for (const LogDay& day : days.days) {
    rows.push_back(day_row(day, times));
    any_no_exit = any_no_exit || rows.back().no_exit;
  }
  Row total{
      std::string(kTotalLabel), std::to_string(runs_counted(days)), report.stats, "", "", false};
  std::vector<Row> all = rows;
  all.push_back(total);
  Widths widths = widths_of(all, times);
  std::string text = title_line(report) + "\n" + group_line(widths) +
                     heading_line(row_names(days.group).heading, widths);
  for (const Row& row : rows) {
    text += row_line(row, widths);
  }
  text += rule_line(widths) + row_line(total, widths);
  if (std::optional<std::string> why = why_no_run_kept(days)) {
    text += "Nothing to count: " + *why + ".\n";
  } else {
    text += period_text(report.stats) + "\n";
  }
  return text + notes(report, any_no_exit);
}

}  // namespace quorveld
