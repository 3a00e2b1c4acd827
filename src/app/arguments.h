// Taking the command line apart in the GNU manner: the command's option and
// the other options anywhere, before or after the configuration, up to "--";
// "--since DATE" and "--since=DATE" alike. Whatever is wrong with it is found
// here, before anything is opened.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "input/log_dates.h"

namespace quorveld {

struct ReadCommandLine {
  // The command the line names: the first whose option it gives (as far as
  // it was read), else the run. Its exit code is the one for a command line
  // that the system could not even give whole.
  const Command* command = nullptr;
  CommandLine line;
  // What is wrong, for standard error: an argument written as an option
  // that is none ("-check", "--check -x"), a command given twice or two
  // commands, an option the command does not take, a value that is missing
  // or cannot be read. The command line is then refused.
  std::optional<std::string> wrong;
};

// Takes `arguments` (after the program's name) apart, a date such as "7d"
// made one with `today`.
ReadCommandLine read_command_line(const std::vector<std::string>& arguments,
                                  const CalendarDate& today);

}  // namespace quorveld
