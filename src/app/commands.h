// The commands of quorveld, in one table: how the command line asks for
// each, what --help says of it, and the function that carries it out. main()
// takes the command line apart (app/arguments.h) and hands it to the command
// it names; --help is made from the table, and a test holds --help and the
// manual's synopsis to it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/log_dates.h"
#include "run/run_options.h"

namespace quorveld {

// A command line taken apart for the command it asks for.
struct CommandLine {
  // The arguments that are no option nor an option's value, in their order:
  // the configuration's path, as a run takes it.
  std::vector<std::string> operands;
  RunOptions options;
  // The N of "--days=N", or the command's default.
  std::size_t days = 0;
  // The DIR of "--preview DIR".
  std::string folder;
  // The date the dates given are counted from.
  CalendarDate today;
};

struct Command {
  // The spellings of the option that asks for it, anywhere on the command
  // line; none for the run, which a command line without one is.
  std::span<const std::string_view> spellings;
  // Answered only as the one argument (--help, --version).
  bool alone;
  // What the usage line gives after the option: "[=N]" for a number of days
  // after "=", or " DIR" for a value it must be given, as "--preview DIR"
  // or "--preview=DIR".
  std::string_view operands;
  // What --help's list of options says of it, a line each, wrapped to fit
  // beside the option; none for the run.
  std::span<const std::string_view> help;
  // The exit code when the command line cannot be read.
  int unreadable_exit_code;
  // Carries the command out and returns the exit code.
  int (*carry_out)(const CommandLine& line);
  // The options it takes (run/run_options.h), in the order of its usage
  // line.
  std::span<const std::string_view> options = {};
  // When its option may be given a number of days, "--days=N": the number
  // without one; 0 when it takes none.
  std::size_t default_days = 0;
};

// Every command, in the order of --help, the run first.
std::span<const Command> commands();

// Whether `command` is given a value it must have, as --preview its DIR.
inline bool takes_value(const Command& command) {
  return command.operands.starts_with(' ');
}

// Carries `command` out and returns its exit code, once standard output has
// taken what it was given: where it did not, standard error says so, and a
// command other than the run fails (run/standard_output.h).
int carry_out(const Command& command, const CommandLine& line);

// A command line that cannot be carried out, as command-line tools end: its
// wrong argument on standard error with the usage lines.
inline constexpr int kUsageExitCode = 2;
int refuse_command_line(std::string_view what_is_wrong);

// The "Usage:" lines of --help, one for each command not answered alone, a
// line longer than the console wrapped.
std::string usage_lines();

// "quorveld --check [--since DATE] [--until DATE] [CONFIG]": how --help
// gives a command that is not answered alone, on one line.
std::string usage_line(const Command& command);

// What --help prints, in the terms of the system it runs on (its spellings
// of the help option, how an interrupt ends a run).
std::string usage_text();

}  // namespace quorveld
