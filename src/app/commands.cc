#include "app/commands.h"

#include <algorithm>
#include <memory>

#include "app/preview_launcher.h"
#include "base/visible_text.h"
#include "check/check.h"
#include "run/console_texts.h"
#include "run/run.h"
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
    "read or written, or when the configuration switches off the log or every\n"
    "screen file. A failed run says why on standard error and leaves every\n"
    "bulletin as it was.";

// Where the help of an option starts in --help; an option too long to leave
// two spaces before it has its help on the lines below.
constexpr std::size_t kHelpColumn = 15;

int carry_out_run(const std::vector<std::string>& arguments) {
  install_interrupt_handlers(kProgramName);
  auto console = open_native_console();
  auto files = open_native_file_system();
  return run(*console, *files, arguments, write_standard_error);
}

int carry_out_check(const std::vector<std::string>& arguments) {
  return check_command({arguments.begin() + 1, arguments.end()});
}

int carry_out_preview(const std::vector<std::string>& arguments) {
  install_interrupt_handlers(kProgramName);
  return launch_preview(arguments);
}

// --help and --version answer on standard output, byte for byte.
int show_help(const std::vector<std::string>&) {
  write_to_standard_output(usage_text());
  return 0;
}

int show_version(const std::vector<std::string>&) {
  write_to_standard_output("QUORVELD " + std::string(kVersion) + "\n");
  return 0;
}

constexpr std::string_view kCheckHelp[] = {
    "explain CONFIG line by line, say what a run would read and",
    "write, and list what looks wrong; writes nothing. Exit status",
    "0 without findings, 1 with only warnings, 2 when a run would",
    "fail. Run it after every change to the configuration.",
};

constexpr std::string_view kPreviewHelp[] = {
    "draw the three bulletins as a caller would see them into",
    "DIR (ansi.png, ascii.png, rip.png and index.html); writes",
    "no bulletin",
};

constexpr std::string_view kHelpHelp[] = {"show this help and exit"};

constexpr std::string_view kVersionSpellings[] = {"--version"};
constexpr std::string_view kVersionHelp[] = {"show the version and exit"};

// A configuration the check cannot even name is one a run would fail on.
constexpr int kCheckFails = 2;

// A command line that names no command, as command-line tools end.
constexpr int kUsageExitCode = 2;

// The argument that makes the command line name no command: one written as
// an option where `command` takes none. Empty when there is none.
std::string stray_option(const Command& command, const std::vector<std::string>& arguments) {
  bool has_option = !command.spellings.empty();
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    bool its_option = k == 0 && has_option;
    if (!its_option && is_option_like(arguments[k])) {
      return arguments[k];
    }
  }
  return "";
}

bool spelled_by(const Command& command, std::string_view argument) {
  return std::ranges::any_of(command.spellings, [argument](std::string_view spelling) {
    return spells(argument, spelling);
  });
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
// read the default configuration and rewrite every bulletin. Nothing is
// opened; standard error names the argument and gives the usage lines.
int refuse_command_line(const std::vector<std::string>& arguments) {
  const Command& named = named_command(arguments);
  std::string said = named.alone
                         ? visible_text(arguments[0]) + " takes no other argument"
                         : visible_text(stray_option(named, arguments)) + ": no such option";
  write_standard_error(std::string(kProgramName) + ": " + said + "\n" + usage_lines());
  return kUsageExitCode;
}

// "  --check      explain CONFIG ...": the option's spellings and operands,
// then its help from kHelpColumn on.
std::string help_entry(const Command& command) {
  std::string option;
  for (std::string_view spelling : command.spellings) {
    option += (option.empty() ? "" : ", ") + std::string(spelling);
  }
  std::string text = "  " + option + std::string(command.operands);
  for (std::size_t line = 0; line < command.help.size(); ++line) {
    if (line == 0 && text.size() + 2 <= kHelpColumn) {
      text.append(kHelpColumn - text.size(), ' ');
    } else {
      text += "\n" + std::string(kHelpColumn, ' ');
    }
    text += command.help[line];
  }
  return text + "\n";
}

}  // namespace

std::span<const Command> commands() {
  static const Command kCommands[] = {
      {{}, false, "", true, {}, 1, carry_out_run},
      {check_spellings(), false, "", true, kCheckHelp, kCheckFails, carry_out_check},
      {preview_spellings(), false, " DIR", true, kPreviewHelp, 1, carry_out_preview},
      {help_spellings(), true, "", false, kHelpHelp, 1, show_help},
      {kVersionSpellings, true, "", false, kVersionHelp, 1, show_version},
  };
  return kCommands;
}

const Command& command_for(const std::vector<std::string>& arguments) {
  static const Command kRefusal = {{}, false, "", false, {}, kUsageExitCode, refuse_command_line};
  const Command& named = named_command(arguments);
  bool too_many = named.alone && arguments.size() > 1;
  return too_many || !stray_option(named, arguments).empty() ? kRefusal : named;
}

std::string usage_line(const Command& command) {
  std::string line(kProgramName);
  if (!command.spellings.empty()) {
    line += " " + std::string(command.spellings.front());
  }
  line += command.operands;
  if (command.reads_config) {
    line += " [CONFIG]";
  }
  return line;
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
  text += "\n" + std::string(kExitStatus);
  text += kInterruptionHelp;
  return text;
}

}  // namespace quorveld
