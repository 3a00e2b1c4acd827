// What `quorveld --check` finds out about a run before it judges anything:
// the configuration and the log read exactly as a run reads them, facts about
// both files that a run does not look at, and what would happen to each
// bulletin. Nothing is opened for writing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "bulletins/bulletin_list.h"
#include "check/path_mistakes.h"
#include "input/config_reader.h"
#include "input/log_dates.h"
#include "input/log_days.h"
#include "input/log_stats.h"
#include "run/bulletin_target.h"
#include "run/run_inputs.h"
#include "system/file_system.h"

namespace quorveld {

// The bytes of a file as they are stored, before the text reader sees them.
struct StoredBytes {
  static constexpr std::uint64_t kNoCtrlZ = UINT64_MAX;

  std::uint64_t size = 0;
  std::uint64_t ctrl_z_at = kNoCtrlZ;  // where the first Ctrl-Z stands: the data ends there
  // The first bytes of the file, for telling how it was saved.
  std::string head;
  static constexpr std::size_t kHeadSize = 4096;

  // How many bytes stand after the Ctrl-Z, which a run never reads.
  std::uint64_t bytes_after_ctrl_z() const {
    return ctrl_z_at != kNoCtrlZ && ctrl_z_at + 1 < size ? size - ctrl_z_at - 1 : 0;
  }
};

struct ConfigFacts {
  LoadedConfig loaded;  // as a run loads it
  Status status;        // a failure when it does not open or cannot be read to its end
  // Whether the file opened, though it may not have been read to its end.
  bool opened() const { return status.ok() || status.operation() != Operation::kOpenForReading; }
  ConfigSources sources;
  StoredBytes bytes;
  int lines = 0;  // lines of the file up to a Ctrl-Z
  // Every value line of the file (every piece of a long line), in order, as
  // far as the check needs them: the first kConfigValueCount are the run's
  // values, the rest show what a line too many above would have shifted.
  std::vector<ValueSource> value_lines;
  static constexpr std::size_t kValueLinesKept = 2 * kConfigValueCount + 8;
  // For each of them, the comment lines just before it, each without its
  // line end and followed by "\n": what tells a copied block of lines from
  // values that happen to repeat, and where a value was commented out.
  std::vector<std::string> comments_before;
  // The comment lines after the last of them, where the file ends first.
  std::string comments_at_end;
  // Where the value lines that hold nothing but blanks stand, all of them.
  std::vector<int> empty_value_lines;
  // Value lines after the last value, which a run never reads.
  int ignored_values = 0;
  int first_ignored_line = 0;
  // Where the file does not open: a file whose name differs only by case.
  std::string name_in_other_case;
};

struct LogFacts {
  bool switched_off = false;  // the log path is NONE
  // What the log is where it is no file ("a FIFO (named pipe)", "a
  // character device", ...), and whether the check left it unread: reading
  // a FIFO or a terminal would take what a run reads, or wait for it.
  std::string other_kind;
  bool unread = false;
  // Whether it was read and counted: switched on, opened, read to its end.
  bool counted() const { return !switched_off && !unread && opened.ok() && read.ok(); }
  Status opened;
  Status read;
  FileId id;
  StoredBytes bytes;
  // As a run counts the log: with --since or --until, the totals and period
  // of the runs they keep.
  LogStats stats;
  // Where the log does not open: a file whose name differs only by case, or
  // else one a slip of the hand away (near_names.h).
  std::string name_in_other_case;
  std::string near_name;
  // Where it does not open, its name alone where a file of that name is in
  // the folder a run starts in.
  std::string name_here;
  // Where it does not open, whether a file of its relative path is beside
  // the configuration, in CheckFacts::config_folder.
  bool beside_config = false;
  // The last day among them.
  LogDays days;
};

struct BulletinFacts {
  const BulletinKind* kind = nullptr;  // its entry in kBulletins
  std::string path;
  BulletinOutcome outcome = BulletinOutcome::kSwitchedOff;
  BulletinTrouble trouble = BulletinTrouble::kNone;
  std::string reason;  // why it would fail, in words
  // Why it would be overwritten in place; empty when it would be replaced.
  std::string in_place;
  InPlaceCause in_place_cause = InPlaceCause::kNone;
  // Tonight's size, the room it would meet and the blocks it holds, where
  // the system tells (BulletinForecast).
  std::uint64_t bytes = 0;
  BulletinOutlook::Room room;
  std::uint64_t blocks_held = 0;
  // Where it would be made anew or its folder is missing, whether a file of
  // its relative path is beside the configuration.
  bool beside_config = false;
  // Where it would be made anew: a file whose name differs only by case, or
  // else one a slip of the hand away.
  std::string name_in_other_case;
  std::string near_name;
};

struct CheckFacts {
  ConfigFacts config;
  LogFacts log;  // looked at only when the configuration was read
  std::array<BulletinFacts, kBulletins.size()> bulletins;  // in the order of kBulletins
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
