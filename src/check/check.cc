/*
 * Builds the report and exit code of a configuration check. check_configuration takes the file
 * system, folder, date and environment as parameters, gathers them into one CheckFacts and derives
 * the findings from it. The same findings give both the report and the exit code, so the two
 * agree. check_command fills the parameters from this machine and prints the outcome.
 */
#include "check/check.h"

#include "check/facts.h"
#include "check/findings.h"
#include "check/report.h"
#include "reading/config_facts.h"
#include "run/status_screen.h"
#include "system/environment.h"
#include "system/native_console.h"
#include "system/native_file_system.h"
#include "system/path_rules.h"
#include "system/standard_error.h"

namespace quorveld {

CheckOutcome check_configuration(FileSystem& files, const std::vector<std::string>& arguments,
                                 bool colour, const std::string& start_folder,
                                 const DateRange& dates, const std::optional<CalendarDate>& today,
                                 const Environment& environment) {
  CheckFacts facts = gather_facts(files, config_path_for(arguments), dates);
  facts.start_folder = start_folder;
  look_beside_the_configuration(files, facts);
  facts.today = today;
  facts.environment = environment;
  // Comes after the fields above are set, as facts is all that find_problems gets.
  std::vector<Finding> findings = find_problems(facts);
  return CheckOutcome{render_report(facts, findings, colour), check_exit_code(findings)};
}

int check_command(const std::vector<std::string>& arguments, const DateRange& dates,
                  const CalendarDate& today) {
  // A note about the arguments does not stop the check, and standard error keeps it out of the
  // report.
  if (std::optional<std::string> note = many_arguments_note(arguments)) {
    write_standard_error(note_line(*note));
  }
  auto files = open_native_file_system();
  CheckOutcome outcome = check_configuration(*files, arguments, standard_output_takes_colour(),
                                             start_folder(), dates, today, environment_variable);
  write_to_standard_output(outcome.report);
  return outcome.exit_code;
}

}  // namespace quorveld
