// What `quorveld --check` finds out about a run before it judges anything:
// the configuration and the log read exactly as a run reads them, facts about
// both files that a run does not look at, and what would happen to each
// bulletin (reading/inputs.h), and what the check knows of where it runs.
// Nothing is opened for writing.
#pragma once

#include <optional>
#include <string>

#include "check/path_mistakes.h"
#include "input/log_dates.h"
#include "reading/inputs.h"
#include "system/file_system.h"

namespace quorveld {

struct CheckFacts : Inputs {
  CheckFacts() = default;
  explicit CheckFacts(Inputs inputs) : Inputs(std::move(inputs)) {}

  // The folder a run would start in, which relative paths are taken from;
  // empty when the system cannot say.
  std::string start_folder;
  // The folder of the configuration, where it is another one; else empty.
  std::string config_folder;
  // Today's date, where the system can say, for how old the log's last day
  // is.
  std::optional<CalendarDate> today;
  // The environment the check runs in, for what a path's "~" and variables
  // stand for; none known without it.
  Environment environment;
};

// Reads the configuration at `config_path` and the log it names as a run
// (with `dates`, a run with --since or --until) would, and looks at every
// bulletin path that is switched on.
CheckFacts gather_facts(FileSystem& files, const std::string& config_path,
                        const DateRange& dates = {});

// Where the configuration is in another folder than `facts.start_folder`,
// the folder a run starts in: which of the log and the bulletins that a run
// would not find there are beside the configuration, as a job started in the
// wrong folder (cron starts in the home folder) meets them.
void look_beside_the_configuration(FileSystem& files, CheckFacts& facts);

}  // namespace quorveld
