// What a run and a preview share from the banner to the shut-down: the
// status screen, the configuration, the log and its totals, the first
// failure, and the end, where the console is finished and the cause of a
// failure goes to standard error below it.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "input/log_dates.h"
#include "input/log_days.h"
#include "input/log_stats.h"
#include "run/console_texts.h"
#include "run/run.h"
#include "run/run_inputs.h"
#include "system/file_system.h"

namespace quorveld {

// What the status row says while a session works.
struct SessionTexts {
  std::string_view reading_config;
  std::string_view opening_log;
  // Followed by the line number, which stands right after it.
  std::string_view reading_log;
  // While the files are closed at the end; nothing is shown when empty.
  std::string_view closing_files;
  // Whether each text clears the rest of the row; the run's texts are each
  // at least as long as the one before, so they only write over it.
  bool clear_row = false;
};

// The run's own texts.
inline constexpr SessionTexts kRunTexts = {kOpeningConfig, kOpeningFiles, kReadingLog,
                                           kClosingFiles, false};

class Session {
 public:
  Session(Console& console, FileSystem& files, const ErrorSink& standard_error,
          const SessionTexts& texts = kRunTexts)
      : console_(console), files_(files), standard_error_(standard_error), texts_(texts) {}

  Console& console() { return console_; }
  FileSystem& files() { return files_; }
  const LoadedConfig& config() const { return config_; }
  const LogStats& stats() const { return stats_; }
  const LogDays& days() const { return days_; }
  const OpenLog& log() const { return log_; }

  // What scan() counts: with `dates`, only the runs of those dates, whose
  // totals and period stats() then holds; with `days_kept`, the last so many
  // days (or weeks or months, by `group`) are kept in days() too. Without
  // either, the scan is the run's.
  void count(const DateRange& dates, std::size_t days_kept = 0,
             DayGrouping group = DayGrouping::kDay);

  // Paints the banner and loads the configuration at `path`. Returns false
  // when that fails.
  bool start(const std::string& path);
  // Opens the log the configuration names. Returns false when that fails, or
  // when the log is switched off, which is no failure of any file.
  bool open_log();
  // Reads the whole log into stats(), showing the progress number. Returns
  // false when that fails.
  bool scan();

  // Swaps in what each of `files` has staged, all or none
  // (replace_bulletins). On a failure, fail()s with it; where it could not
  // be undone everywhere, each file's line after it says which night's
  // content it holds.
  void replace(std::span<BulletinFile* const> files);
  // Closes `file`, which has flushed what it keeps before it was swapped
  // in, and warns of each file it could not remove beside it, which the next
  // run removes.
  void close(BulletinFile& file);

  // Keeps `failure` as the one the session ends with, unless there is one
  // already, and shows it on the message row.
  void fail(const Status& failure);
  bool failed() const { return failure_.has_value(); }
  // A line for standard error, told before the failure's cause.
  void note(std::string line) { notes_.push_back(std::move(line)); }
  // A line for standard error, told after the failure's cause.
  void tell_after_failure(std::string line) { after_failure_.push_back(std::move(line)); }
  // A line for standard error, told last, whether the session failed or not.
  void warn(std::string line) { warnings_.push_back(std::move(line)); }

  // Shows the closing step, lets go of the log, runs `close_files` (which
  // may fail()), paints the closing (`paint_closing`, or the run's closing
  // notice when there is none) and finishes the console; then tells the
  // notes, the failure's cause and the lines after it, and the warnings on
  // standard error.
  // Returns 1 after a failure, else `exit_code`.
  int finish(int exit_code, const std::function<void()>& close_files = {},
             const std::function<void()>& paint_closing = {});

 private:
  // Puts `text` on the status row.
  void show(std::string_view text);

  Console& console_;
  FileSystem& files_;
  const ErrorSink& standard_error_;
  SessionTexts texts_;
  LoadedConfig config_;
  std::optional<DaySettings> day_settings_;
  LogStats stats_;
  LogDays days_;
  OpenLog log_;
  std::optional<Status> failure_;
  std::vector<std::string> notes_;
  std::vector<std::string> after_failure_;
  std::vector<std::string> warnings_;
};

}  // namespace quorveld
