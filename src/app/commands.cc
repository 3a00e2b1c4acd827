#include "app/commands.h"

#include <algorithm>
#include <memory>

#include "app/preview_launcher.h"
#include "base/visible_text.h"
#include "check/check.h"
#include "console/silent_console.h"
#include "days/days_command.h"
#include "input/log_days.h"
#include "run/console_texts.h"
#include "run/run.h"
#include "run/standard_output.h"
#include "system/command_line.h"
#include "system/interrupts.h"
#include "system/native_console.h"
#include "system/native_file_system.h"
#include "system/standard_error.h"

namespace quorveld {
namespace {

constexpr std::string_view kDescription =
    "Reads the Alexi/Mail log named in the configuration file CONFIG (by\n"
    "default QUORVELD.CFG in the current folder), adds up its message counts\n"
    "and writes the ANSI, ASCII and RIP bulletin screens the file names.\n";

constexpr std::string_view kExitStatus =
    "Exit status: 0 after a complete run; 1 when a file could not be opened,\n"
    "read or written, when the log changed while it was read or --since keeps\n"
    "no run, or when the configuration switches off the log or every screen\n"
    "file. A failed run says why on standard error and leaves every bulletin\n"
    "as it was. A wrong option, or a value of one it cannot read, ends with 2\n"
    "and the usage.";

// Where the help of an option starts in --help; an option too long to leave
// two spaces before it has its help on the lines below.
constexpr std::size_t kHelpColumn = 15;

// With --quiet a run shows nothing; a failure still says why on standard
// error.
int carry_out_run(const CommandLine& line) {
  install_interrupt_handlers(kProgramName);
  std::unique_ptr<Console> console =
      line.options.quiet ? std::make_unique<SilentConsole>() : open_native_console();
  auto files = open_native_file_system();
  return run(*console, *files, line.operands, write_standard_error, line.options.since);
}

int carry_out_check(const CommandLine& line) {
  return check_command(line.operands, line.options.since);
}

// The preview program takes the command line apart itself.
int carry_out_preview(const CommandLine& line) {
  install_interrupt_handlers(kProgramName);
  return launch_preview(line.arguments);
}

int carry_out_days(const CommandLine& line) {
  return days_command(DaysRequest{DaysForm::kTable, line.days, line.operands, line.options.since});
}

int carry_out_json(const CommandLine& line) {
  return days_command(DaysRequest{DaysForm::kJson, line.days, line.operands, line.options.since});
}

// --help and --version answer on standard output, byte for byte.
int show_help(const CommandLine&) {
  write_to_standard_output(usage_text());
  return 0;
}

int show_version(const CommandLine&) {
  write_to_standard_output("QUORVELD " + std::string(kVersion) + "\n");
  return 0;
}

constexpr std::string_view kRunOptions[] = {kQuietOption, kSinceOption};
constexpr std::string_view kReadingOptions[] = {kSinceOption};

constexpr std::string_view kSinceHelp[] = {
    "count only the runs whose begin line is of DATE or later:",
    "21Dec26 as the log writes it, 2026-12-21, or 7d for the",
    "last 7 days of the log; the bulletins' period is theirs",
};
constexpr std::string_view kQuietHelp[] = {
    "show nothing while the run works or when it completes, for",
    "cron; a failure still says why on standard error",
};
constexpr OptionHelp kOptionsHelp[] = {
    {kSinceOption, " DATE", kSinceHelp},
    {kQuietOption, "", kQuietHelp},
};

// "=N": a number of days.
constexpr std::string_view kDaysOperand = "[=N]";
constexpr char kDaysSeparator = '=';

constexpr std::string_view kCheckHelp[] = {
    "explain CONFIG line by line, say what a run would read and",
    "write, and list what looks wrong; writes nothing. Exit status",
    "0 without findings, 1 with only warnings, 2 when a run would",
    "fail. Run it after every change to the configuration.",
};

constexpr std::string_view kPreviewHelp[] = {
    "draw the three bulletins as a caller would see them into",
    "DIR (ansi.png, ascii.png, rip.png, days.png and",
    "index.html); writes no bulletin",
};

constexpr std::string_view kDaysSpellings[] = {"--days"};
constexpr std::string_view kDaysHelp[] = {
    "show the last N days of the log (14 without N), a row for",
    "each, then the totals the bulletins show; writes nothing",
};

constexpr std::string_view kJsonSpellings[] = {"--json"};
constexpr std::string_view kJsonHelp[] = {
    "print the totals and the last N days (31 without N) as one",
    "JSON object in UTF-8, for a board's web page; writes nothing",
};

constexpr std::string_view kHelpHelp[] = {"show this help and exit"};

constexpr std::string_view kVersionSpellings[] = {"--version"};
constexpr std::string_view kVersionHelp[] = {"show the version and exit"};

// A configuration the check cannot even name is one a run would fail on.
constexpr int kCheckFails = 2;

// " DATE" for an option that takes the argument after it as its value,
// else nothing.
std::string_view operand_of(std::string_view option) {
  for (const OptionHelp& help : kOptionsHelp) {
    if (help.spelling == option) {
      return help.operand;
    }
  }
  return "";
}

// Whether `argument` is one of `options`, and whether that one takes the
// argument after it as its value.
bool is_one_of(std::span<const std::string_view> options, std::string_view argument,
               bool* takes_value) {
  for (std::string_view option : options) {
    if (spells(argument, option)) {
      *takes_value = !operand_of(option).empty();
      return true;
    }
  }
  return false;
}

// The argument that makes the command line name no command: one written as
// an option that is not among `command`'s. Empty when there is none.
std::string stray_option(const Command& command, const std::vector<std::string>& arguments) {
  bool has_option = !command.spellings.empty();
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    bool takes_value = false;
    if (k == 0 && has_option) {
      continue;
    }
    if (is_one_of(command.options, arguments[k], &takes_value)) {
      k += takes_value ? 1 : 0;
    } else if (is_option_like(arguments[k])) {
      return arguments[k];
    }
  }
  return "";
}

// The option before "=" in "--days=7", for a command that takes a number of
// days; else the whole argument.
std::string_view option_part(const Command& command, std::string_view argument) {
  std::size_t separator = argument.find(kDaysSeparator);
  return command.default_days > 0 && separator != std::string_view::npos
             ? argument.substr(0, separator)
             : argument;
}

bool spelled_by(const Command& command, std::string_view argument) {
  std::string_view option = option_part(command, argument);
  return std::ranges::any_of(
      command.spellings, [option](std::string_view spelling) { return spells(option, spelling); });
}

// "--days=7": the number after the command's option.
std::optional<std::string> take_days(std::string_view argument, std::size_t* days) {
  std::size_t separator = argument.find(kDaysSeparator);
  if (separator == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view number = argument.substr(separator + 1);
  std::size_t value = 0;
  bool digits = !number.empty() && number.size() <= 3;
  for (char c : number) {
    digits = digits && c >= '0' && c <= '9';
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  if (!digits || value < 1 || value > kMostDaysKept) {
    return visible_text(argument) + ": give a number of days from 1 to " +
           std::to_string(kMostDaysKept);
  }
  *days = value;
  return std::nullopt;
}

// The command whose option the first argument is, else the run.
const Command& named_command(const std::vector<std::string>& arguments) {
  std::span<const Command> all = commands();
  for (const Command& command : all) {
    if (!arguments.empty() && spelled_by(command, arguments[0])) {
      return command;
    }
  }
  return all.front();
}

// A mistyped option must never run: "-check QUORVELD.CFG" would otherwise
// read the default configuration and rewrite every bulletin.
int refuse_stray_option(const CommandLine& line) {
  const std::vector<std::string>& arguments = line.arguments;
  const Command& named = named_command(arguments);
  return refuse_command_line(named.alone ? visible_text(arguments[0]) + " takes no other argument"
                                         : visible_text(stray_option(named, arguments)) +
                                               ": no such option");
}

// "  --check      explain CONFIG ...": the option and its operands, then
// its help from kHelpColumn on.
std::string help_entry(std::string_view option, std::span<const std::string_view> help) {
  std::string text = "  " + std::string(option);
  for (std::size_t line = 0; line < help.size(); ++line) {
    if (line == 0 && text.size() + 2 <= kHelpColumn) {
      text.append(kHelpColumn - text.size(), ' ');
    } else {
      text += "\n" + std::string(kHelpColumn, ' ');
    }
    text += help[line];
  }
  return text + "\n";
}

std::string help_entry(const Command& command) {
  std::string option;
  for (std::string_view spelling : command.spellings) {
    if (!option.empty()) {
      option.append(", ");
    }
    option.append(spelling);
  }
  option.append(command.operands);
  return help_entry(option, command.help);
}

}  // namespace

std::span<const Command> commands() {
  static const Command kCommands[] = {
      {{}, false, "", {}, 1, carry_out_run, kRunOptions},
      {check_spellings(), false, "", kCheckHelp, kCheckFails, carry_out_check, kReadingOptions},
      {preview_spellings(), false, " DIR", kPreviewHelp, 1, carry_out_preview, kReadingOptions},
      {kDaysSpellings, false, kDaysOperand, kDaysHelp, 1, carry_out_days, kReadingOptions,
       kTableDays},
      {kJsonSpellings, false, kDaysOperand, kJsonHelp, 1, carry_out_json, kReadingOptions,
       kJsonDays},
      {help_spellings(), true, "", kHelpHelp, 1, show_help},
      {kVersionSpellings, true, "", kVersionHelp, 1, show_version},
  };
  return kCommands;
}

std::span<const OptionHelp> options_help() {
  return kOptionsHelp;
}

const Command& command_for(const std::vector<std::string>& arguments) {
  static const Command kRefusal = {{}, false, "", {}, kUsageExitCode, refuse_stray_option};
  const Command& named = named_command(arguments);
  bool too_many = named.alone && arguments.size() > 1;
  return too_many || !stray_option(named, arguments).empty() ? kRefusal : named;
}

std::optional<std::string> take_command_line(const Command& command,
                                             const std::vector<std::string>& arguments,
                                             CommandLine* line) {
  line->arguments = arguments;
  line->days = command.default_days;
  std::span<const std::string> rest(arguments);
  if (!command.spellings.empty() && !rest.empty()) {
    if (command.default_days > 0) {
      if (std::optional<std::string> wrong = take_days(rest.front(), &line->days)) {
        return wrong;
      }
    }
    rest = rest.subspan(1);
  }
  return take_run_options(rest, command.options, &line->options, &line->operands);
}

int carry_out(const Command& command, const CommandLine& line) {
  return finish_standard_output(command.carry_out(line), command.carry_out == carry_out_run
                                                             ? LostOutput::kIsSaid
                                                             : LostOutput::kFails);
}

int refuse_command_line(std::string_view what_is_wrong) {
  write_standard_error(std::string(kProgramName) + ": " + std::string(what_is_wrong) + "\n" +
                       usage_lines());
  return kUsageExitCode;
}

std::string usage_line(const Command& command) {
  std::string line(kProgramName);
  if (!command.spellings.empty()) {
    line += " " + std::string(command.spellings.front());
  }
  line += command.operands;
  for (std::string_view option : command.options) {
    line += " [" + std::string(option) + std::string(operand_of(option)) + "]";
  }
  return line + " [CONFIG]";
}

std::string usage_lines() {
  std::string text;
  for (const Command& command : commands()) {
    if (!command.alone) {
      text += (text.empty() ? "Usage: " : "       ") + usage_line(command) + "\n";
    }
  }
  return text;
}

std::string usage_text() {
  std::string text = usage_lines();
  text += "\n" + std::string(kDescription) + "\n";
  for (const Command& command : commands()) {
    if (!command.help.empty()) {
      text += help_entry(command);
    }
  }
  text += "\nOptions after a command, or alone for a run:\n";
  for (const OptionHelp& option : kOptionsHelp) {
    text += help_entry(std::string(option.spelling) + std::string(option.operand), option.help);
  }
  text += "\n" + std::string(kExitStatus);
  text += kInterruptionHelp;
  return text;
}

}  // namespace quorveld
