#include "check/check.h"

#include "check/facts.h"
#include "check/findings.h"
#include "check/report.h"
#include "run/run_inputs.h"
#include "system/native_console.h"
#include "system/native_file_system.h"

namespace quorveld {

CheckOutcome check_configuration(FileSystem& files, const std::vector<std::string>& arguments,
                                 bool colour) {
  CheckFacts facts = gather_facts(files, config_path_for(arguments));
  std::vector<Finding> findings = find_problems(facts);
  return CheckOutcome{render_report(facts, findings, colour), check_exit_code(findings)};
}

int check_command(const std::vector<std::string>& arguments) {
  auto files = open_native_file_system();
  CheckOutcome outcome = check_configuration(*files, arguments, standard_output_takes_colour());
  write_to_standard_output(outcome.report);
  return outcome.exit_code;
}

}  // namespace quorveld
