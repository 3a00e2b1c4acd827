// What a template is filled with on the bundled example: its configuration
// and its log read as a run reads them, and the last days of the log.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "bulletins/bulletin.h"
#include "console/silent_console.h"
#include "input/totals.h"
#include "run/session.h"
#include "templates/template_values.h"
#include "testing/memory_file_system.h"
#include "testing/scratch_folder.h"

namespace quorveld::testing_support {

inline TotalValues total_values(const MessageCounts& counts) {
  TotalValues values{};
  for (std::size_t k = 0; k < kTotals.size(); ++k) {
    values[k] = counts.*kTotals[k].count;
  }
  return values;
}

// The values of the configuration QUORVELD.CFG in `folder` and the log it
// names there, read in memory; nothing where the reading fails, which adds
// its lines to *errors.
inline std::optional<TemplateValues> example_values(const std::string& folder,
                                                    std::string* errors) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", read_whole_file(folder + "/QUORVELD.CFG"));
  SilentConsole console;
  Session session(console, files,
                  [errors](std::string_view line) { errors->append(line).append("\n"); });
  session.count({}, kTemplateDays);
  if (!session.start("QUORVELD.CFG")) {
    return std::nullopt;
  }
  const std::string& log = session.config().config.log_path;
  files.add_file(log, read_whole_file(folder + "/" + log));
  if (!session.open_log() || !session.scan()) {
    return std::nullopt;
  }
  const LogStats& stats = session.stats();
  const LogDays& days = session.days();
  TemplateValues values;
  values.totals = total_values(stats);
  values.title1 = session.config().config.title1;
  values.title2 = session.config().config.title2;
  values.period = period_text(stats);
  values.first_date = stats.start_date;
  values.first_time = stats.start_time;
  values.last_date = stats.end_date;
  values.last_time = stats.end_time;
  values.runs = runs_counted(days);
  values.days = static_cast<std::int64_t>(days.days.size()) + days.earlier_days;
  for (auto day = days.days.rbegin(); day != days.days.rend(); ++day) {
    values.latest_days.push_back(
        {std::string(day->date.view()), day->runs, total_values(day->counts)});
  }
  return values;
}

}  // namespace quorveld::testing_support
