// The options that a run, and the commands that read as a run does, take
// besides the configuration's path: anywhere among their arguments, before
// or after it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/log_dates.h"

namespace quorveld {

// "--since DATE": count only the runs from DATE on (input/log_dates.h).
inline constexpr std::string_view kSinceOption = "--since";
// "--quiet": a run that completes prints nothing.
inline constexpr std::string_view kQuietOption = "--quiet";

struct RunOptions {
  std::optional<Since> since;
  bool quiet = false;
};

// Takes the options that `accepted` names out of `arguments`, leaving the
// others, in their order, in *operands. Returns what is wrong, for standard
// error, when --since lacks its date or is given one that is none.
std::optional<std::string> take_run_options(std::span<const std::string> arguments,
                                            std::span<const std::string_view> accepted,
                                            RunOptions* options,
                                            std::vector<std::string>* operands);

}  // namespace quorveld
