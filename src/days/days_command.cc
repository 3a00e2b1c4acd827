/*
 * Reads the configuration and the log through one Session and renders the days it collected as a
 * table or JSON. The steps must run in the order count, start, open_log, scan, and a step that
 * fails ends at once with empty output. Each way out goes through session.finish(), whose result
 * is the exit code.
 */
#include "days/days_command.h"

#include "console/silent_console.h"
#include "days/days_json.h"
#include "days/days_table.h"
#include "input/config.h"
#include "run/run_inputs.h"
#include "run/session.h"
#include "system/native_console.h"
#include "system/native_file_system.h"
#include "system/standard_error.h"

namespace quorveld {

DaysOutcome show_days(FileSystem& files, const DaysRequest& request,
                      const ErrorSink& standard_error) {
  SilentConsole console;
  Session session(console, files, standard_error);
  session.count(request.since, request.days);
  if (std::optional<std::string> note = many_arguments_note(request.operands)) {
    session.note(*note);
  }
  std::string config_path = config_path_for(request.operands);
  if (!session.start(config_path)) {
    return DaysOutcome{"", session.finish(1)};
  }
  // This fails for a switched-off log as well as for one that can't be opened; only the first gets
  // its note here, and both end through finish(1).
  if (!session.open_log()) {
    if (session.config().config.log_path == kNone) {
      session.note(config_path + ": the log is switched off (NONE): there are no days to show");
    }
    return DaysOutcome{"", session.finish(1)};
  }
  if (!session.scan()) {
    return DaysOutcome{"", session.finish(1)};
  }
  DaysReport report{config_path, session.config().config, session.stats(), session.days(),
                    request.since};
  std::string output = request.form == DaysForm::kJson ? days_json(report) : days_table(report);
  return DaysOutcome{std::move(output), session.finish(0)};
}

int days_command(const DaysRequest& request) {
  auto files = open_native_file_system();
  DaysOutcome outcome = show_days(*files, request, write_standard_error);
  write_to_standard_output(outcome.output);
  return outcome.exit_code;
}

}  // namespace quorveld
