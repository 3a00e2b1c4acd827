// What a run and a preview share from the banner to the shut-down: the
// status screen, painted around the steps of reading the configuration and
// the log (reading/inputs.h), the first failure, and the end, where the
// console is finished and the cause of a failure goes to standard error
// below it.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "input/log_dates.h"
#include "input/log_days.h"
#include "input/log_stats.h"
#include "reading/inputs.h"
#include "run/command_end.h"
#include "run/console_texts.h"
#include "run/run.h"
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
          const SessionTexts& texts = kRunTexts, InputLook look = InputLook::kAsARun)
      : console_(console), end_(standard_error), texts_(texts), reader_(files, look) {}

  Console& console() { return console_; }
  FileSystem& files() { return reader_.files(); }
  InputReader& reader() { return reader_; }
  const Inputs& inputs() const { return reader_.inputs(); }
  const LoadedConfig& config() const { return inputs().config.loaded; }
  const LogStats& stats() const { return inputs().log.stats; }
  const LogDays& days() const { return inputs().log.days; }
  const NamedFields& fields() const { return inputs().fields; }
  const OpenLog& log() const { return reader_.log(); }

  // What scan() counts (InputReader::count).
  void count(const DateRange& dates, std::size_t days_kept = 0,
             DayGrouping group = DayGrouping::kDay) {
    reader_.count(dates, days_kept, group);
  }

  // Paints the banner and reads the configuration at `path`. Returns false
  // when that fails.
  bool start(const std::string& path);
  // Opens the log the configuration names. Returns false when that fails, or
  // when the log is switched off, which is no failure of any file.
  bool open_log();
  // Reads the whole log, showing the progress number. Returns false when
  // that fails.
  bool scan();

  // Swaps in what each of `files` has staged, all or none
  // (CommandEnd::replace), and fail()s with what went wrong.
  void replace(std::span<BulletinFile* const> files);
  void close(BulletinFile& file) { end_.close(file); }

  // Keeps `failure` as the one the session ends with, unless there is one
  // already, and shows it on the message row.
  void fail(const Status& failure);
  bool failed() const { return end_.failed(); }
  void note(std::string line) { end_.note(std::move(line)); }
  void warn(std::string line) { end_.warn(std::move(line)); }

  // Shows the closing step, lets go of the log, runs `close_files` (which
  // may fail()), paints the closing (`paint_closing`, or the run's closing
  // notice when there is none) and finishes the console; then tells what
  // the command's end tells on standard error (CommandEnd::tell).
  // Returns 1 after a failure, else `exit_code`.
  int finish(int exit_code, const std::function<void()>& close_files = {},
             const std::function<void()>& paint_closing = {});

 private:
  // Puts `text` on the status row.
  void show(std::string_view text);

  Console& console_;
  CommandEnd end_;
  SessionTexts texts_;
  InputReader reader_;
};

}  // namespace quorveld
