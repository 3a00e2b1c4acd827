// Reading what a run reads, the configuration and the log, exactly as a run
// does, for the run itself and for the commands that only look (--check,
// --preview).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "console/console.h"
#include "input/config.h"
#include "input/config_reader.h"
#include "input/log_scanner.h"
#include "input/log_stats.h"
#include "input/text_file.h"
#include "system/file_system.h"

namespace quorveld {

// The configuration path a run takes from its arguments (without the
// program's name): the one argument, or the default with none or several.
std::string config_path_for(const std::vector<std::string>& arguments);

// With several arguments, the line for standard error that says the default
// is read all the same ("3 arguments given; a path with spaces needs quotes;
// reading QUORVELD.CFG"), since an unquoted path with a space is the usual
// cause; nothing otherwise.
std::optional<std::string> many_arguments_note(const std::vector<std::string>& arguments);

// The configuration is a few kilobytes at most: its reader's buffer.
inline constexpr std::size_t kConfigBufferSize = 4096;

struct LoadedConfig {
  std::string path;
  Config config;
  FileId id;
};

// Opens, reads and closes the configuration file at `path`; `sources`, when
// given, is told where each value stood.
Status load_config(FileSystem& files, const std::string& path, LoadedConfig* loaded,
                   ConfigSources* sources = nullptr);

// The log, open and ready to be scanned. Its buffer is allocated when it is
// opened, before any bulletin is, so a run that runs out of memory does so
// before it holds any bulletin.
class OpenLog {
 public:
  // Opens the log for reading; every read of it first tells `console` to
  // show what it holds back, since a read may have to wait.
  Status open(FileSystem& files, const std::string& path, Console& console);
  FileId id() const { return file_->id(); }
  // Reads the whole log into *stats. Fails when the log changed while it
  // was read: when a read ends before the size it had when it was opened,
  // or when at the end it is smaller, or its path names another file (a log
  // cut, or rotated, meanwhile). A log that only grew is read to the end the
  // scan meets.
  Status scan(const ProgressHook& progress, LogStats* stats);
  // The same, and its days as `settings` asks into *days (scan_log_days).
  Status scan_days(const ProgressHook& progress, const DaySettings& settings, LogStats* stats,
                   LogDays* days);

 private:
  // The log file, with the console shown before every read, and every read
  // held to the size the log had when it was opened.
  class WatchedLog final : public InputFile {
   public:
    WatchedLog(std::string path, std::unique_ptr<InputFile> file, Console& console)
        : path_(std::move(path)),
          file_(std::move(file)),
          console_(console),
          opened_size_(file_->size()) {}
    Status read(char* buffer, std::size_t capacity, std::size_t* count) override;
    FileId id() const override { return file_->id(); }
    std::uint64_t size() const override { return opened_size_; }
    // The parallel scan's reads, from threads of its own: the console is
    // painted only from the run's thread, by the scan's progress hook.
    bool positional() const override { return file_->positional(); }
    Status read_at(std::uint64_t offset, char* buffer, std::size_t capacity,
                   std::size_t* count) override;
    std::string changed_since_opened() const override { return file_->changed_since_opened(); }
    // Fails, saying why, where the log changed while it was read.
    Status changed(std::string why) const;

   private:
    // A read that meets the end of the log before the size it had.
    Status check_end(std::uint64_t offset, std::size_t capacity, std::size_t count) const;

    std::string path_;
    std::unique_ptr<InputFile> file_;
    Console& console_;
    std::uint64_t opened_size_;
    std::uint64_t position_ = 0;
  };

  // After a scan that succeeded, the look at the log as it is now.
  Status check_unchanged(Status scanned) const;

  std::unique_ptr<WatchedLog> file_;
  std::unique_ptr<TextReader> reader_;
};

}  // namespace quorveld
