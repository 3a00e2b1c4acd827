// The options that a run, and the commands that read as a run does, take
// besides the configuration's path: anywhere among their arguments, before
// or after it, as "--since DATE" or "--since=DATE".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/log_dates.h"
#include "input/log_days.h"

namespace quorveld {

// "--since DATE" and "--until DATE": count only the runs of those dates
// (input/log_dates.h).
inline constexpr std::string_view kSinceOption = "--since";
inline constexpr std::string_view kUntilOption = "--until";
// "--quiet": a run that completes prints nothing.
inline constexpr std::string_view kQuietOption = "--quiet";
// "--by week", "--by month": a row of --days and --json for each.
inline constexpr std::string_view kByOption = "--by";
// "--output FILE", "-o FILE": --days and --json write into FILE.
inline constexpr std::string_view kOutputOption = "--output";

// What ends the options: every argument after it is an operand, even one
// that begins with "-".
inline constexpr std::string_view kEndOfOptions = "--";

struct RunOptions {
  DateRange dates;
  bool quiet = false;
  DayGrouping by = DayGrouping::kDay;
  std::optional<std::string> output;
};

// An option as the command line and --help give it.
struct RunOption {
  std::string_view spelling;
  std::string_view short_spelling;  // "-o", or nothing
  // What --help writes after it: " DATE", or nothing for an option that
  // takes no value.
  std::string_view operand;
  // What --help's list of options says of it, a line each.
  std::span<const std::string_view> help;
};

// Every option, in the order of --help.
std::span<const RunOption> run_options();

// The option `name` spells, by either spelling, or null.
const RunOption* run_option_named(std::string_view name);

// An argument written as an option, taken apart: "--since=7d" is the name
// "--since" and the value "7d". Only a long option ("--name", and on
// Windows "/name") is given its value after "="; a short one keeps it whole.
struct OptionWord {
  std::string_view name;
  std::optional<std::string_view> value;
};
OptionWord option_word(std::string_view argument);

// The value given to the option at arguments[*k], taken apart as `word`:
// the one after its "=", or else, for an option that `takes_value`, the
// argument after it, which *k then moves on to. None when there is neither.
// *given is the option and its value as written, for a message.
std::optional<std::string> option_value(std::span<const std::string> arguments, std::size_t* k,
                                        const OptionWord& word, bool takes_value,
                                        std::string* given);

// Gives *options what `option` says with `value` (none for an option that
// takes no value), a date made one with `today`. `given` is the option as
// written, for the message. Returns what is wrong, for standard error, when
// the value is none the option can read.
std::optional<std::string> set_run_option(const RunOption& option,
                                          const std::optional<std::string>& value,
                                          std::string_view given, const CalendarDate& today,
                                          RunOptions* options);

// What is wrong with the options together, for standard error: an --until
// before --since.
std::optional<std::string> check_run_options(const RunOptions& options);

// What a folder or file given to an option (or as a command's operand) may
// not be: empty, or written as an option, which would be a mistake rather
// than a name. Returns what is wrong, for standard error.
std::optional<std::string> check_path_value(std::string_view given, std::string_view value,
                                            std::string_view what);

// Takes the options that `accepted` names out of `arguments` (a command's,
// after its own option), leaving the others, in their order, in *operands,
// and every one after kEndOfOptions. Returns what is wrong, for standard
// error, when one lacks its value or is given one it cannot read.
std::optional<std::string> take_run_options(std::span<const std::string> arguments,
                                            std::span<const std::string_view> accepted,
                                            const CalendarDate& today, RunOptions* options,
                                            std::vector<std::string>* operands);

}  // namespace quorveld
