// The commands of quorveld, in one table: how the command line asks for
// each, what --help says of it, and the function that carries it out. main()
// hands the command line to the command its first argument names; --help is
// made from the table, and a test holds --help and the manual's synopsis to
// it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/run_options.h"

namespace quorveld {

// A command line taken apart for the command it asks for.
struct CommandLine {
  // As given, after the program's name.
  std::vector<std::string> arguments;
  // After the command's option, in their order, without the options.
  std::vector<std::string> operands;
  RunOptions options;
  // The N of "--days=N", or the command's default.
  std::size_t days = 0;
};

struct Command {
  // The spellings of the option that asks for it, as the first argument;
  // none for the run, which every other command line is.
  std::span<const std::string_view> spellings;
  // Answered only as the one argument (--help, --version); the other
  // commands take the arguments after their option.
  bool alone;
  // What the usage line gives after the option: the operands it takes
  // (" DIR"), before its options and "[CONFIG]", which every command that
  // is not answered alone reads.
  std::string_view operands;
  // What --help's list of options says of it, a line each, wrapped to fit
  // beside the option; none for the run.
  std::span<const std::string_view> help;
  // The exit code when the command line cannot be read.
  int unreadable_exit_code;
  // Carries the command out and returns the exit code.
  int (*carry_out)(const CommandLine& line);
  // The options it takes anywhere after its own (run/run_options.h).
  std::span<const std::string_view> options = {};
  // When its option may be given a number of days, "--days=N": the number
  // without one; 0 when it takes none.
  std::size_t default_days = 0;
};

// An option that commands take after their own: how --help gives it.
struct OptionHelp {
  std::string_view spelling;
  std::string_view operand;  // " DATE", or nothing
  std::span<const std::string_view> help;
};
std::span<const OptionHelp> options_help();

// Every command, in the order of --help, the run first.
std::span<const Command> commands();

// The command that `arguments` (after the program's name) ask for: the
// command whose option comes first, else the run. A command line with an
// argument written as an option that is none of that command's ("-check",
// "--check -x", "--help CONFIG") asks for none: it gets the refusal, which
// opens nothing, names the argument and the usage on standard error, and
// ends with exit code 2.
const Command& command_for(const std::vector<std::string>& arguments);

// Carries `command` out and returns its exit code, once standard output has
// taken what it was given: where it did not, standard error says so, and a
// command other than the run fails (run/standard_output.h).
int carry_out(const Command& command, const CommandLine& line);

// Takes `arguments` apart for `command`. Returns what is wrong, for
// standard error, when the value of an option, or the number of days, is
// none it can read.
std::optional<std::string> take_command_line(const Command& command,
                                             const std::vector<std::string>& arguments,
                                             CommandLine* line);

// A command line that names no command, as command-line tools end: its
// wrong argument on standard error with the usage lines.
inline constexpr int kUsageExitCode = 2;
int refuse_command_line(std::string_view what_is_wrong);

// The "Usage:" lines of --help, one for each command not answered alone.
std::string usage_lines();

// "quorveld --check [--since DATE] [CONFIG]": how --help gives a command
// that is not answered alone.
std::string usage_line(const Command& command);

// What --help prints, in the terms of the system it runs on (its spellings
// of the help option, how an interrupt ends a run).
std::string usage_text();

}  // namespace quorveld
