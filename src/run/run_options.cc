/*
 * Reads the options that commands share out of their arguments and leaves the rest as operands.
 * take_run_options drives the work: each argument is split into name and value, looked up in the
 * table, given its value and stored by set_run_option. Functions that can refuse return the
 * message to show, and nothing when all is well. What depends on two options together is checked
 * once, after the last argument.
 */
#include "run/run_options.h"

#include <algorithm>

#include "base/visible_text.h"
#include "system/command_line.h"

namespace quorveld {
namespace {

constexpr std::string_view kSinceHelp[] = {
    "count only the runs whose begin line is of DATE or later:",
    "21Dec26 as the log writes it, 2026-12-21, today, yesterday,",
    "or 7d for the last 7 days (today and the 6 days before);",
    "the bulletins' period is theirs",
};
constexpr std::string_view kUntilHelp[] = {
    "count only the runs up to DATE, that day included; DATE as",
    "for --since",
};
constexpr std::string_view kByHelp[] = {
    "with --days and --json: a row for each ISO week (Monday to",
    "Sunday) or each month in place of each day",
};
constexpr std::string_view kOutputHelp[] = {
    "with --days and --json: write FILE, whole, in place of",
    "standard output; on a failure the old FILE stays as it was",
};
constexpr std::string_view kQuietHelp[] = {
    "show nothing while the run works or when it completes, for",
    "cron; a failure still says why on standard error",
};

// An empty operand marks an option without a value. A new row also needs its own branch in
// set_run_option and missing_value, where the last case takes whatever the earlier ones did not:
// without one, a new option with a value would be stored as the output file.
constexpr RunOption kRunOptions[] = {
    {kSinceOption, "", " DATE", kSinceHelp}, {kUntilOption, "", " DATE", kUntilHelp},
    {kByOption, "", " week|month", kByHelp}, {kOutputOption, "-o", " FILE", kOutputHelp},
    {kQuietOption, "", "", kQuietHelp},
};

constexpr std::string_view kWeek = "week";
constexpr std::string_view kMonth = "month";

std::string date_forms() {
  return ": give a date as the log writes it (21Dec26), as 2026-12-21, today, yesterday, or a "
         "number of days up to " +
         std::to_string(kMostDaysBack) + " (7d: today and the 6 days before)";
}

std::string missing_value(const RunOption& option) {
  std::string what = option.spelling == kSinceOption   ? "the date to count from"
                     : option.spelling == kUntilOption ? "the last date to count"
                     : option.spelling == kByOption    ? "week or month"
                                                       : "the file to write";
  return visible_text(std::string(option.spelling)) + ": give " + what;
}

}  // namespace

std::span<const RunOption> run_options() {
  return kRunOptions;
}

// Returns a pointer into the static table, valid for the whole program, or null for a name that is
// no run option.
const RunOption* run_option_named(std::string_view name) {
  for (const RunOption& option : kRunOptions) {
    if (spells(name, option.spelling) ||
        (!option.short_spelling.empty() && spells(name, option.short_spelling))) {
      return &option;
    }
  }
  return nullptr;
}

// "--since=7d" becomes "--since" and "7d"; "-o=x" stays whole, as a short option takes its value
// from the next argument. Only the first = separates, so "--output=a=b" has the value "a=b".
// "--since=" has an empty value, which is not the same as none. The views point into the argument,
// which must outlive the result.
OptionWord option_word(std::string_view argument) {
  std::size_t separator = argument.find('=');
  bool long_option = argument.starts_with("--") || argument.starts_with('/');
  if (!long_option || separator == std::string_view::npos) {
    return OptionWord{argument, std::nullopt};
  }
  return OptionWord{argument.substr(0, separator), argument.substr(separator + 1)};
}

std::optional<std::string> option_value(std::span<const std::string> arguments, std::size_t* k,
                                        const OptionWord& word, bool takes_value,
                                        std::string* given) {
  *given = arguments[*k];
  // Returned even for an option that takes no value, so that set_run_option can refuse
  // "--quiet=yes".
  if (word.value) {
    return std::string(*word.value);
  }
  // No value is left to take when the option is the last argument.
  if (!takes_value || *k + 1 == arguments.size()) {
    return std::nullopt;
  }
  *given += " " + arguments[++*k];
  // *k now stands on the value, so the caller's loop steps past it: for "--since 7d", k goes from
  // 0 to 1 and *given is "--since 7d". The next argument is taken whatever it looks like; judging
  // it is left to set_run_option.
  return arguments[*k];
}

std::optional<std::string> set_run_option(const RunOption& option,
                                          const std::optional<std::string>& value,
                                          std::string_view given, const CalendarDate& today,
                                          RunOptions* options) {
  // The only option without an operand is --quiet, so no spelling is compared here.
  if (option.operand.empty()) {
    if (value) {
      return visible_text(given) + ": " + std::string(option.spelling) + " takes no value";
    }
    options->quiet = true;
    return std::nullopt;
  }
  if (!value) {
    return missing_value(option);
  }
  // Both dates are read against the same `today`, which the caller passes in, so relative forms
  // such as 7d agree with each other.
  if (option.spelling == kSinceOption || option.spelling == kUntilOption) {
    std::optional<CalendarDate> date = read_date_argument(*value, today);
    if (!date) {
      return visible_text(given) + date_forms();
    }
    (option.spelling == kSinceOption ? options->dates.from : options->dates.until) = date;
  } else if (option.spelling == kByOption) {
    if (*value != kWeek && *value != kMonth) {
      return visible_text(given) + ": give week or month";
    }
    options->by = *value == kWeek ? DayGrouping::kWeek : DayGrouping::kMonth;
  } else {
    // Checked before it is stored, so a refused path leaves options->output as it was.
    if (std::optional<std::string> wrong = check_path_value(given, *value, "the file to write")) {
      return wrong;
    }
    options->output = *value;
  }
  return std::nullopt;
}

std::optional<std::string> check_run_options(const RunOptions& options) {
  const DateRange& dates = options.dates;
  // Equal dates pass and keep that single day; with only one of the two given there is nothing to
  // compare.
  if (dates.from && dates.until && *dates.until < *dates.from) {
    return std::string(kUntilOption) + " " + iso_date_text(*dates.until) + " is before " +
           std::string(kSinceOption) + " " + iso_date_text(*dates.from) +
           ": give the first date to --since and the last to --until";
  }
  return std::nullopt;
}

std::optional<std::string> check_path_value(std::string_view given, std::string_view value,
                                            std::string_view what) {
  if (value.empty()) {
    return visible_text(given) + ": give " + std::string(what);
  }
  // Catches a forgotten value, as in "--output --quiet", where the second option was taken for the
  // file name. Writing ./ in front still allows such a name.
  if (is_option_like(value)) {
    return visible_text(given) + ": give " + std::string(what) +
           " (a name that begins with - as ./" + visible_text(value) + ")";
  }
  return std::nullopt;
}

std::optional<std::string> take_run_options(std::span<const std::string> arguments,
                                            std::span<const std::string_view> accepted,
                                            const CalendarDate& today, RunOptions* options,
                                            std::vector<std::string>* operands) {
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    // The marker itself is dropped, and everything after it is an operand even if it is spelled
    // like an option.
    if (arguments[k] == kEndOfOptions) {
      operands->insert(operands->end(), arguments.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                       arguments.end());
      break;
    }
    OptionWord word = option_word(arguments[k]);
    const RunOption* option = run_option_named(word.name);
    // The main spelling is compared, so a command that accepts --output accepts -o too. An unknown
    // or unaccepted option is kept whole among the operands, for the caller to judge; so is a path
    // such as /tmp/a=b, which option_word had split.
    if (option == nullptr || std::ranges::find(accepted, option->spelling) == accepted.end()) {
      operands->push_back(arguments[k]);
      continue;
    }
    std::string given;
    std::optional<std::string> value =
        option_value(arguments, &k, word, !option->operand.empty(), &given);
    // Stops at the first mistake, with *options and *operands filled only up to there. An option
    // given twice is simply set again, so the last one counts.
    if (std::optional<std::string> wrong = set_run_option(*option, value, given, today, options)) {
      return wrong;
    }
  }
  // Left until the end because --until may stand before --since.
  return check_run_options(*options);
}

}  // namespace quorveld
