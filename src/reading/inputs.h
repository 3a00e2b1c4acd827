// What a command reads, read once into one value: the configuration as read
// and what its bytes hold, the log's totals, days and bytes, the named
// fields the bulletins are drawn from, and the bulletins' targets. The run,
// --check, --preview, --days and --json each read through one InputReader,
// step by step, so that a run can paint its status and open its bulletins
// between the steps; none opens an input file twice.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "bulletins/bulletin_list.h"
#include "bulletins/named_fields.h"
#include "input/log_dates.h"
#include "input/log_days.h"
#include "input/log_scanner.h"
#include "input/log_stats.h"
#include "reading/bulletin_target.h"
#include "reading/config_facts.h"
#include "reading/observed_file.h"
#include "reading/open_log.h"
#include "reading/template_files.h"
#include "system/file_system.h"

namespace quorveld {

struct LogFacts {
  bool switched_off = false;  // the log path is NONE
  // What the log is where it is no file ("a FIFO (named pipe)", "a
  // character device", ...), and whether it was left unread: reading a FIFO
  // or a terminal would take what a run reads, or wait for it.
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
  // else one a slip of the hand away, and its name alone where a file of
  // that name is in the folder a run starts in (for the check, which looks
  // for them).
  std::string name_in_other_case;
  std::string near_name;
  std::string name_here;
  // Where it does not open, whether a file of its relative path is beside
  // the configuration (for the check, which looks there).
  bool beside_config = false;
  // The days kept, at least the last among them.
  LogDays days;
};

// A bulletin's target: its entry and path, and, once it is looked at, what
// a run would do with it.
struct BulletinFacts : BulletinForecast {
  const BulletinKind* kind = nullptr;  // its entry in kBulletins
  std::string path;
  // Where it would be made anew or its folder is missing, whether a file of
  // its relative path is beside the configuration (for the check, which
  // looks there).
  bool beside_config = false;
  // Where it would be made anew: a file whose name differs only by case, or
  // else one a slip of the hand away (for the check, which looks for it).
  std::string name_in_other_case;
  std::string near_name;
};

// An extra bulletin's target, as BulletinFacts is a built-in one's.
struct ExtraBulletinFacts : BulletinForecast {
  ExtraBulletin bulletin;
  bool beside_config = false;
  std::string name_in_other_case;
};

// A bulletin a run writes, in the order it opens them: the built-in ones
// that are switched on, in the order of kBulletins, then the extra ones.
struct PlannedBulletin {
  std::string path;
  std::string name;                     // on the status row: "ANSI", "Extra 1"
  std::optional<std::size_t> built_in;  // its entry in kBulletins
  std::optional<std::size_t> extra;     // or in Inputs::extras
};

struct Inputs {
  ConfigFacts config;
  LogFacts log;  // read only when the configuration was
  // In the order of kBulletins, once the configuration was read; what a run
  // would do with each once they are looked at.
  std::array<BulletinFacts, kBulletins.size()> bulletins;
  // Once the configuration was read: the templates it names, in the order
  // of their values, each read whole; and the extra bulletins, in the order
  // of their pairs, with what a run would do with each once they are looked
  // at.
  std::vector<TemplateFacts> templates;
  std::vector<ExtraBulletinFacts> extras;
  // What every bulletin is drawn from, made once the log is counted.
  NamedFields fields;

  // The template value `value` names, or null where it is NONE.
  const TemplateFacts* template_of(int value) const;
  // Why a run could not fill its bulletins from the templates: the first
  // template that cannot be read, or an extra bulletin without one.
  Status template_failure() const;
  // The greatest day a template's code shows (DAY7_INBOUND: 7), 0 where no
  // code shows a day: how many days a run must count.
  std::size_t days_the_templates_show() const;
  // Tonight's content of built-in bulletin `k`: its template filled, or
  // what its writer draws.
  std::string content_of(std::size_t k) const;
  // Tonight's content of an extra bulletin: its template filled.
  std::string content_of(const ExtraBulletin& extra) const;
  // The bulletins a run writes, once the configuration was read, and
  // tonight's content of each once the log is counted.
  std::vector<PlannedBulletin> planned_bulletins() const;
  std::string content_of(const PlannedBulletin& bulletin) const;
};

// How much a command reads besides what a run reads.
enum class InputLook {
  kAsARun,     // nothing: the run, --days and --json
  kWithFacts,  // what the check tells of the files too: --preview
  // The same, without reading a log that is a FIFO or a terminal, whose
  // bytes a run would then miss: --check, which opens nothing for writing.
  kLookingOnly,
};

class InputReader {
 public:
  explicit InputReader(FileSystem& files, InputLook look = InputLook::kAsARun)
      : files_(files), look_(look) {}

  FileSystem& files() { return files_; }
  const Inputs& inputs() const { return inputs_; }
  // The log, once open_log() has opened it.
  const OpenLog& log() const { return log_; }

  // What scan() counts: with `dates`, only the runs of those dates, whose
  // totals and period the log's stats then hold; with `days_kept`, the last
  // so many days (or weeks or months, by `group`) are kept in its days too.
  // Without either, the scan is the run's.
  void count(const DateRange& dates, std::size_t days_kept = 0,
             DayGrouping group = DayGrouping::kDay);

  // Reads the configuration at `path`, then every template it names, each
  // once; a template that cannot be read is no failure here
  // (Inputs::template_failure).
  Status read_config(const std::string& path);
  // Opens the log the configuration names, calling `before_read` before
  // each read of it. Nothing is opened, and nothing fails, where it is
  // switched off (inputs().log.switched_off) or left unread. A template
  // that is the configuration or the log is then refused
  // (Inputs::template_failure).
  Status open_log(BeforeRead before_read = {});
  // Reads the whole log once it is open, then makes the named fields.
  Status scan(const ProgressHook& progress = {});
  // What a run would do with each bulletin that is switched on, looking at
  // its path without opening anything for writing.
  void look_at_bulletins();
  // Lets go of the log.
  void close_log() { log_ = OpenLog(); }

 private:
  bool looks() const { return look_ != InputLook::kAsARun; }
  void make_fields();
  void read_templates();
  void refuse_templates_read_otherwise();
  Status open_the_log(BeforeRead before_read);

  FileSystem& files_;
  InputLook look_;
  std::optional<DaySettings> day_settings_;
  bool log_open_ = false;
  bool fields_made_ = false;
  OpenLog log_;
  Inputs inputs_;
};

// The check's reading of the configuration at `config_path` and the log it
// names, as a run (with `dates`, a run with --since or --until) would read
// them, with a look at every bulletin path that is switched on.
Inputs read_inputs(FileSystem& files, const std::string& config_path, const DateRange& dates = {});

}  // namespace quorveld
