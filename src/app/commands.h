// The commands of quorveld, in one table: how the command line asks for
// each, what --help says of it, and the function that carries it out. main()
// hands the command line to the command its first argument names; --help is
// made from the table, and a test holds --help and the manual's synopsis to
// it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorveld {

struct Command {
  // The spellings of the option that asks for it, as the first argument;
  // none for the run, which every other command line is.
  std::span<const std::string_view> spellings;
  // Answered only as the one argument (--help, --version); the other
  // commands take the arguments after their option.
  bool alone;
  // What the usage line gives after the option: the operands it takes
  // (" DIR"), then "[CONFIG]" when it reads a configuration.
  std::string_view operands;
  bool reads_config;
  // What --help's list of options says of it, a line each, wrapped to fit
  // beside the option; none for the run.
  std::span<const std::string_view> help;
  // The exit code when the command line cannot be read.
  int unreadable_exit_code;
  // Carries the command out on the arguments after the program's name, its
  // option first, and returns the exit code.
  int (*carry_out)(const std::vector<std::string>& arguments);
};

// Every command, in the order of --help, the run first.
std::span<const Command> commands();

// The command that `arguments` (after the program's name) ask for: the
// command whose option comes first, else the run. A command line with an
// argument written as an option where that command takes none ("-check",
// "--check -x", "--help CONFIG") asks for none: it gets the refusal, which
// opens nothing, names the argument and the usage on standard error, and
// ends with exit code 2.
const Command& command_for(const std::vector<std::string>& arguments);

// The "Usage:" lines of --help, one for each command not answered alone.
std::string usage_lines();

// "quorveld --check [CONFIG]": how --help gives a command that is not
// answered alone.
std::string usage_line(const Command& command);

// What --help prints, in the terms of the system it runs on (its spellings
// of the help option, how an interrupt ends a run).
std::string usage_text();

}  // namespace quorveld
