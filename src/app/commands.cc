#include "app/commands.h"

#include <memory>

#include "app/preview_launcher.h"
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
    "read or written, when the log changed while it was read, when --since\n"
    "and --until keep no run, or when the configuration switches off the log\n"
    "or every screen file. A failed run says why on standard error and\n"
    "leaves every bulletin as it was. A wrong option, or a value of one it\n"
    "cannot read, ends with 2 and the usage.";

// Where the help of an option starts in --help; an option too long to leave
// two spaces before it has its help on the lines below.
constexpr std::size_t kHelpColumn = 15;

// The widest a line of --help is; a longer usage line goes on below, under
// the first word after the program's name.
constexpr std::size_t kHelpWidth = 79;
constexpr std::string_view kUsageStart = "Usage: ";

// With --quiet a run shows nothing; a failure still says why on standard
// error.
int carry_out_run(const CommandLine& line) {
  install_interrupt_handlers(kProgramName);
  std::unique_ptr<Console> console =
      line.options.quiet ? std::make_unique<SilentConsole>() : open_native_console();
  auto files = open_native_file_system();
  return run(*console, *files, line.operands, write_standard_error, line.options.dates);
}

int carry_out_check(const CommandLine& line) {
  return check_command(line.operands, line.options.dates, line.today);
}

// The preview program is handed the command line taken apart: the folder,
// the dates written out (so that both programs count from one today), and
// the configuration after "--".
int carry_out_preview(const CommandLine& line) {
  install_interrupt_handlers(kProgramName);
  std::vector<std::string> arguments = {std::string(kPreviewOption), line.folder};
  const DateRange& dates = line.options.dates;
  if (dates.from) {
    arguments.insert(arguments.end(), {std::string(kSinceOption), iso_date_text(*dates.from)});
  }
  if (dates.until) {
    arguments.insert(arguments.end(), {std::string(kUntilOption), iso_date_text(*dates.until)});
  }
  arguments.emplace_back(kEndOfOptions);
  arguments.insert(arguments.end(), line.operands.begin(), line.operands.end());
  return launch_preview(arguments);
}

int show_days_as(DaysForm form, const CommandLine& line) {
  const RunOptions& options = line.options;
  DaysOutcome outcome = days_command(
      DaysRequest{form, line.days, line.operands, options.dates, options.by, options.output});
  return outcome.refusal ? refuse_command_line(*outcome.refusal) : outcome.exit_code;
}

int carry_out_days(const CommandLine& line) {
  return show_days_as(DaysForm::kTable, line);
}

int carry_out_json(const CommandLine& line) {
  return show_days_as(DaysForm::kJson, line);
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

constexpr std::string_view kRunOptions[] = {kQuietOption, kSinceOption, kUntilOption};
constexpr std::string_view kReadingOptions[] = {kSinceOption, kUntilOption};
// --days and --json print nothing but what they are for, so --quiet changes
// nothing there; they take it, so that a nightly job's line may give it.
constexpr std::string_view kDaysOptions[] = {kSinceOption, kUntilOption, kByOption, kOutputOption,
                                             kQuietOption};

// "=N": a number of days.
constexpr std::string_view kDaysOperand = "[=N]";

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
    "each, then the totals the bulletins show; writes no bulletin",
};

constexpr std::string_view kJsonSpellings[] = {"--json"};
constexpr std::string_view kJsonHelp[] = {
    "print the totals and the last N days (31 without N) as one",
    "JSON object in UTF-8, for a board's web page; writes no",
    "bulletin",
};

constexpr std::string_view kHelpHelp[] = {"show this help and exit"};

constexpr std::string_view kVersionSpellings[] = {"--version"};
constexpr std::string_view kVersionHelp[] = {"show the version and exit"};

// A configuration the check cannot even name is one a run would fail on.
constexpr int kCheckFails = 2;

// "  --check      explain CONFIG ...": the option and its operands, then
// its help from kHelpColumn on.
std::string help_entry(std::string_view option, std::span<const std::string_view> help) {
  std::string text = "  " + std::string(option);
  for (std::size_t line = 0; line < help.size(); ++line) {
    // The option needs two spaces after it to share its line with the help. "  --days[=N]" is 12
    // characters, 12 + 2 fits within 15, and 3 spaces pad it; from 14 characters on, the help
    // starts on the next line.
    if (line == 0 && text.size() + 2 <= kHelpColumn) {
      text.append(kHelpColumn - text.size(), ' ');
    } else {
      text += "\n" + std::string(kHelpColumn, ' ');
    }
    text += help[line];
  }
  return text + "\n";
}

// Lists every spelling, joined by commas, where usage_line shows only the first.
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

std::string help_entry(const RunOption& option) {
  std::string spellings = option.short_spelling.empty() ? std::string(option.spelling)
                                                        : std::string(option.short_spelling) +
                                                              ", " + std::string(option.spelling);
  return help_entry(spellings + std::string(option.operand), option.help);
}

// `line` after `start`, wrapped before a " [" where it is wider than
// kHelpWidth, the lines below indented under its second word.
std::string wrapped_usage(std::string_view start, const std::string& line) {
  std::size_t indent = start.size() + kProgramName.size() + 1;
  std::string text(start);
  std::size_t width = start.size();
  for (std::size_t at = 0; at < line.size();) {
    std::size_t next = line.find(" [", at + 1);
    std::string_view word = std::string_view(line).substr(at, next - at);
    if (width + word.size() > kHelpWidth && at > 0) {
      text += "\n" + std::string(indent, ' ');
      width = indent;
      word.remove_prefix(1);
    }
    text += word;
    width += word.size();
    at = next == std::string::npos ? line.size() : next;
  }
  return text + "\n";
}

}  // namespace

std::span<const Command> commands() {
  static const Command kCommands[] = {
      {{}, false, "", {}, 1, carry_out_run, kRunOptions},
      {check_spellings(), false, "", kCheckHelp, kCheckFails, carry_out_check, kReadingOptions},
      {preview_spellings(), false, " DIR", kPreviewHelp, 1, carry_out_preview, kReadingOptions},
      {kDaysSpellings, false, kDaysOperand, kDaysHelp, 1, carry_out_days, kDaysOptions, kTableDays},
      {kJsonSpellings, false, kDaysOperand, kJsonHelp, 1, carry_out_json, kDaysOptions, kJsonDays},
      {help_spellings(), true, "", kHelpHelp, 1, show_help},
      {kVersionSpellings, true, "", kVersionHelp, 1, show_version},
  };
  return kCommands;
}

int carry_out(const Command& command, const CommandLine& line) {
  return finish_standard_output(command.carry_out(line), command.carry_out == carry_out_run
                                                             ? LostOutput::kIsSaid
                                                             : LostOutput::kFails);
}

// Returns the exit code as well as writing the message, so that a caller can return the result
// directly.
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
  for (std::string_view spelling : command.options) {
    const RunOption* option = run_option_named(spelling);
    line += " [" + std::string(spelling) + std::string(option->operand) + "]";
  }
  return line + " [CONFIG]";
}

std::string usage_lines() {
  std::string text;
  for (const Command& command : commands()) {
    if (!command.alone) {
      std::string_view start = text.empty() ? kUsageStart : "       ";
      text += wrapped_usage(start, usage_line(command));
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
  text +=
      "\nOptions, before or after the command and CONFIG (up to --), as\n"
      "--since DATE or --since=DATE:\n";
  for (const RunOption& option : run_options()) {
    text += help_entry(option);
  }
  text += "\n" + std::string(kExitStatus);
  text += kInterruptionHelp;
  return text;
}

}  // namespace quorveld
