/*
 * Opens the configuration and the log and reads them through the FileSystem. The configuration is
 * read in one call, while OpenLog keeps the log open between open and a later scan, so open must
 * succeed before a scan or id is asked for. The scanners read through WatchedLog, which notices a
 * log that ends too early; check_unchanged takes a last look once the scan is over.
 */
#include "run/run_inputs.h"

#include "input/config_reader.h"
#include "run/console_texts.h"

namespace quorveld {
std::string config_path_for(const std::vector<std::string>& arguments) {
  return arguments.size() == 1 ? arguments[0] : std::string(kDefaultConfigPath);
}

std::optional<std::string> many_arguments_note(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) {
    return std::nullopt;
  }
  return std::to_string(arguments.size()) +
         " arguments given; a path with spaces needs quotes; reading " +
         std::string(kDefaultConfigPath);
}

Status load_config(FileSystem& files, const std::string& path, LoadedConfig* loaded,
                   ConfigSources* sources) {
  // Set before the open, so the path is there for the caller even when loading fails.
  loaded->path = path;
  std::unique_ptr<InputFile> file;
  Status opened = files.open_config(path, &file);
  if (!opened.ok()) {
    return opened;
  }
  // Taken from the open file, so it identifies the file that is read even if the path is given to
  // another one meanwhile.
  loaded->id = file->id();
  WithoutByteOrderMark text(*file);
  TextReader reader(text, kConfigBufferSize);
  return read_config(reader, &loaded->config, sources);
}

Status OpenLog::open(FileSystem& files, const std::string& path, Console& console) {
  std::unique_ptr<InputFile> file;
  Status opened = files.open_log(path, &file);
  if (!opened.ok()) {
    return opened;
  }
  // The reader is built on *file_, so the file comes first; as the earlier member it is also
  // destroyed after the reader.
  file_ = std::make_unique<WatchedLog>(path, std::move(file), console);
  reader_ = std::make_unique<TextReader>(*file_);
  return Status::success();
}

Status OpenLog::scan(const ProgressHook& progress, LogStats* stats) {
  return check_unchanged(scan_log(*reader_, progress, stats));
}

Status OpenLog::scan_days(const ProgressHook& progress, const DaySettings& settings,
                          LogStats* stats, LogDays* days) {
  return check_unchanged(scan_log_days(*reader_, progress, settings, stats, days));
}

Status OpenLog::check_unchanged(Status scanned) const {
  // A scan's own failure is the more exact cause and is passed on as it is.
  if (!scanned.ok()) {
    return scanned;
  }
  std::string why = file_->changed_since_opened();
  return why.empty() ? Status::success() : file_->changed(std::move(why));
}

Status OpenLog::WatchedLog::read(char* buffer, std::size_t capacity, std::size_t* count) {
  console_.flush();
  Status status = file_->read(buffer, capacity, count);
  if (status.ok()) {
    status = check_end(position_, capacity, *count);
  }
  // Advanced only after check_end, which needs the offset where this read began.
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
  // With 1000 bytes at opening, an empty read at 600 fails, while one at 1000, or at 1200 in a log
  // that grew, is a normal end. A short read that still brought bytes passes, and the next read
  // decides.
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
