/*
 * Gathers configuration and log results into the one set the writers draw from. Totals are copied
 * by their index in kTotals, for the whole log and for each day alike, so rows line up everywhere.
 */
#include "bulletins/named_fields.h"

#include "bulletins/bulletin.h"

namespace quorveld {
namespace {

TotalValues total_values(const MessageCounts& counts) {
  TotalValues totals{};
  for (std::size_t k = 0; k < kTotals.size(); ++k) {
    totals[k] = counts.*kTotals[k].count;
  }
  return totals;
}

std::optional<std::string> text_unless_none(const std::string& text) {
  // An empty optional is what makes add_top_text and add_bottom_text write nothing, not even a
  // line end.
  return text == kNone ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

NamedFields named_fields(const Config& config, const LogStats& stats, const LogDays& days) {
  NamedFields fields;
  fields.totals = total_values(stats);
  fields.title1 = config.title1;
  fields.title2 = config.title2;
  fields.period = period_text(stats);
  fields.first_date = stats.start_date;
  fields.first_time = stats.start_time;
  fields.last_date = stats.end_date;
  fields.last_time = stats.end_time;
  // Without dates every begin line starts a run that the totals count.
  fields.runs = days.range.any() ? runs_counted(days) : stats.begin_lines;
  // The earlier days are counted here but get no entry in latest_days, so this number can exceed
  // that list's size.
  fields.days = days.earlier_days + static_cast<std::int64_t>(days.days.size());
  // Walked backwards to put the last day first.
  for (auto day = days.days.rbegin(); day != days.days.rend(); ++day) {
    fields.latest_days.push_back(
        {std::string(day->date.view()), day->runs, total_values(day->counts)});
  }
  fields.colours = config.colours;
  fields.top_text = text_unless_none(config.top_text);
  fields.bottom_text = text_unless_none(config.bottom_text);
  return fields;
}

}  // namespace quorveld
