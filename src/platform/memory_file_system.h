// Files held in memory, for tests and fuzzing. It behaves like the native
// file system where the run can tell (missing files, directories, locks held
// by someone else, read and write errors) and records every open and close.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace quorveld {

class MemoryFileSystem final : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;

  void add_file(const std::string& path, std::string contents);
  void add_directory(const std::string& path);
  // Another process holds the lock on this file.
  void lock_elsewhere(const std::string& path);
  // Reads of this file fail once `offset` bytes have been delivered.
  void fail_reads_at(const std::string& path, std::size_t offset);
  // Writes to this file fail (like a full disk); or only its close fails.
  void fail_writes(const std::string& path);
  void fail_close(const std::string& path);
  // Every read delivers at most this many bytes, as a pipe may.
  void limit_reads_to(std::size_t bytes);

  bool exists(const std::string& path) const;
  // The bytes of a file; empty when it does not exist.
  std::string contents(const std::string& path) const;
  // Every open that succeeded or was attempted, in order, as "config PATH",
  // "log PATH" or "screen PATH", and every close, as "close PATH".
  const std::vector<std::string>& events() const { return events_; }
  // Files opened and not yet closed or dropped.
  int open_count() const { return *open_count_; }

  Status open_config(const std::string& path, std::unique_ptr<InputFile>* file) override;
  Status open_log(const std::string& path, std::unique_ptr<InputFile>* file) override;
  Status create_screen(const std::string& path, std::unique_ptr<OutputFile>* file) override;

  struct Entry;

 private:
  Status open_for_reading(const std::string& kind, const std::string& path,
                          std::unique_ptr<InputFile>* file);

  std::map<std::string, std::shared_ptr<Entry>> entries_;
  std::vector<std::string> events_;
  std::shared_ptr<int> open_count_;
  std::size_t read_limit_ = 0;
};

}  // namespace quorveld
