/*
 * Stacks the log's readers and scans through them: the text reader draws on a watcher, which draws
 * on the file itself or on an observer around it. open() must succeed before scan(), which uses
 * the reader it built. A change in the log shows either in a read that comes up empty too early or
 * in the look taken after the scan, and both end in the same failure.
 */
#include "reading/open_log.h"

namespace quorveld {

Status OpenLog::open(FileSystem& files, const std::string& path, BeforeRead before_read,
                     bool observe) {
  std::unique_ptr<InputFile> file;
  Status opened = files.open_log(path, &file);
  if (!opened.ok()) {
    return opened;
  }
  if (observe) {
    auto observed = std::make_unique<ObservedFile>(std::move(file));
    // Borrowed: the observer itself is moved into file_ below, so this pointer holds only as long
    // as file_ does.
    observed_ = observed.get();
    file = std::move(observed);
  }
  file_ = std::make_unique<WatchedLog>(path, std::move(file), std::move(before_read));
  reader_ = std::make_unique<TextReader>(*file_);
  return Status::success();
}

Status OpenLog::scan(const ProgressHook& progress, const DaySettings* settings, LogStats* stats,
                     LogDays* days) {
  Status scanned = settings != nullptr ? scan_log_days(*reader_, progress, *settings, stats, days)
                                       : scan_log(*reader_, progress, stats);
  // Comes before the count to the end, so that a log found changed is not read further.
  scanned = check_unchanged(scanned);
  if (scanned.ok() && observed_ != nullptr) {
    observed_->count_to_end();
  }
  return scanned;
}

StoredBytes OpenLog::stored_bytes() const {
  return observed_ != nullptr ? observed_->stored_bytes() : StoredBytes();
}

Status OpenLog::check_unchanged(Status scanned) const {
  // A scan that failed keeps its own reason.
  if (!scanned.ok()) {
    return scanned;
  }
  std::string why = file_->changed_since_opened();
  return why.empty() ? Status::success() : file_->changed(std::move(why));
}

Status OpenLog::WatchedLog::read(char* buffer, std::size_t capacity, std::size_t* count) {
  if (before_read_) {
    before_read_();
  }
  Status status = file_->read(buffer, capacity, count);
  if (status.ok()) {
    // Checked before position_ moves on, though an empty read would leave it where it is.
    status = check_end(position_, capacity, *count);
  }
  position_ += *count;
  return status;
}

Status OpenLog::WatchedLog::read_at(std::uint64_t offset, char* buffer, std::size_t capacity,
                                    std::size_t* count) {
  Status status = file_->read_at(offset, buffer, capacity, count);
  return status.ok() ? check_end(offset, capacity, *count) : status;
}

Status OpenLog::WatchedLog::check_end(std::uint64_t offset, std::size_t capacity,
                                      std::size_t count) const {
  // For a log opened at 1000 bytes, an empty read at 600 is a failure and one at 1000 the plain
  // end. A read with no capacity brings nothing anywhere, so it proves nothing.
  if (count > 0 || capacity == 0 || offset >= opened_size_) {
    return Status::success();
  }
  return changed("it ended at byte " + std::to_string(offset) + " of the " +
                 std::to_string(opened_size_) + " it had when it was opened");
}

Status OpenLog::WatchedLog::changed(std::string why) const {
  return Status::failure(Operation::kRead, path_,
                         "the log changed while it was read (" + std::move(why) + ")");
}

}  // namespace quorveld
