/*
 * Sorts a command line into options and operands in one pass, and stops at the first --since whose
 * date is missing or unreadable. What was stored before that stays in *options and *operands.
 */
#include "run/run_options.h"

#include <algorithm>

#include "base/visible_text.h"
#include "system/command_line.h"

namespace quorveld {

std::optional<std::string> take_run_options(std::span<const std::string> arguments,
                                            std::span<const std::string_view> accepted,
                                            RunOptions* options,
                                            std::vector<std::string>* operands) {
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    auto option = std::ranges::find_if(
        accepted, [&argument](std::string_view known) { return spells(argument, known); });
    // An accepted option other than --quiet is read as --since and takes the next argument,
    // whatever that looks like: in {"a.cfg", "--since", "7d"} k goes from 1 to 2, and just "a.cfg"
    // becomes an operand. When --since is repeated, the last date stands.
    if (option == accepted.end()) {
      operands->push_back(argument);
    } else if (*option == kQuietOption) {
      options->quiet = true;
    } else if (k + 1 == arguments.size()) {
      return visible_text(argument) + ": give the date to count from";
    } else if (!(options->since = read_since(arguments[++k]))) {
      return visible_text(argument + " " + arguments[k]) +
             ": give a date as the log writes it (21Dec26), as 2026-12-21, or a number of "
             "days up to " +
             std::to_string(Since::kMostDays) + " (7d for the last 7 days of the log)";
    }
  }
  return std::nullopt;
}

}  // namespace quorveld
