// The log, open and ready to be scanned as a run scans it: every read held to
// the size the log had when it was opened, and the log looked at again at
// the end, for a log cut or rotated meanwhile.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/status.h"
#include "input/log_days.h"
#include "input/log_scanner.h"
#include "input/log_stats.h"
#include "input/text_file.h"
#include "reading/observed_file.h"
#include "system/file_system.h"

namespace quorveld {

// What is done before each read of the log, since a read may have to wait:
// the run shows its console, which holds back what it was told to paint.
using BeforeRead = std::function<void()>;

// Its buffer is allocated when it is opened, before any bulletin is, so a
// run that runs out of memory does so before it holds any bulletin.
class OpenLog {
 public:
  // Opens the log at `path` for reading. With `observe`, the bytes it is
  // read in are noted (stored_bytes()).
  Status open(FileSystem& files, const std::string& path, BeforeRead before_read, bool observe);
  FileId id() const { return file_->id(); }
  // Reads the whole log into *stats, and its days as `settings` asks into
  // *days where there are settings (scan_log_days). Fails when the log
  // changed while it was read: when a read ends before the size it had when
  // it was opened, or when at the end it is smaller, or its path names
  // another file (a log cut, or rotated, meanwhile). A log that only grew is
  // read to the end the scan meets.
  Status scan(const ProgressHook& progress, const DaySettings* settings, LogStats* stats,
              LogDays* days);
  // The bytes of the log as stored, where it was opened to observe them:
  // after a scan that succeeded, of the whole file.
  StoredBytes stored_bytes() const;

 private:
  // The log file, with `before_read` called before every read, and every
  // read held to the size the log had when it was opened.
  class WatchedLog final : public InputFile {
   public:
    WatchedLog(std::string path, std::unique_ptr<InputFile> file, BeforeRead before_read)
        : path_(std::move(path)),
          file_(std::move(file)),
          before_read_(std::move(before_read)),
          opened_size_(file_->size()) {}
    Status read(char* buffer, std::size_t capacity, std::size_t* count) override;
    FileId id() const override { return file_->id(); }
    std::uint64_t size() const override { return opened_size_; }
    // The parallel scan's reads, from threads of its own: nothing is done
    // before them, since the console is painted only from the run's thread,
    // by the scan's progress hook.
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
    BeforeRead before_read_;
    std::uint64_t opened_size_;
    std::uint64_t position_ = 0;
  };

  // After a scan that succeeded, the look at the log as it is now.
  Status check_unchanged(Status scanned) const;

  // Where the bytes are observed: the file under file_.
  ObservedFile* observed_ = nullptr;
  std::unique_ptr<WatchedLog> file_;
  std::unique_ptr<TextReader> reader_;
};

}  // namespace quorveld
