// Files held in memory, for tests and fuzzing. It behaves like the native
// file system where the run can tell (missing files, folders, files that are
// one file under two names, locks held by someone else, read and write
// errors, a failed swap, flush or putting back) and records every open,
// replacement and close. Its bulletins are replaced by the same protocol as
// the native ones (BulletinFile); only the calls under it are in memory.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "system/file_system.h"

namespace quorveld {

class MemoryBulletin;

class MemoryFileSystem final : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;

  void add_file(const std::string& path, std::string contents);
  // A folder; a bulletin whose path has a folder part (before its last "/")
  // opens only in a folder added here.
  void add_directory(const std::string& path);
  // `alias` names the same file as `path` from now on, as a link would.
  void add_link(const std::string& alias, const std::string& path);
  void remove(const std::string& path) { entries_.erase(path); }
  // Another process holds the lock on this file.
  void lock_elsewhere(const std::string& path);
  // Reads of this file fail once they reach `offset`: reads in order once
  // `offset` bytes have been delivered, reads at an offset from there on.
  void fail_reads_at(const std::string& path, std::size_t offset);
  // Writing this file's new content fails, for `reason` (a full disk by
  // default), whether staged or in place; or only the close of its staged
  // file fails.
  void fail_writes(const std::string& path, const std::string& reason = "No space left on device");
  void fail_close(const std::string& path);
  // The swap of this bulletin's staged file fails; the next flush of its
  // folder fails (once); putting last night's content back fails. Each with
  // "Input/output error".
  void fail_swap(const std::string& path);
  void fail_flush(const std::string& path);
  void fail_put_back(const std::string& path);
  // This user may not read the bulletin, so a write in place cannot be
  // undone.
  void deny_reading(const std::string& path);
  // This user may not write the file, or create files in the folder, at
  // this path: inspect() tells it and open_bulletin() fails, with
  // "Permission denied".
  void deny_writing(const std::string& path);
  // This bulletin is written in place, as one with other links or a device
  // is, rather than replaced by a staged file.
  void keep_in_place(const std::string& path);
  // Every read delivers at most this many bytes, as a pipe may.
  void limit_reads_to(std::size_t bytes);
  // The first read of this file at or past `offset` finds it changed, as a
  // log that is cut or rotated while it is read: its content is `bytes`
  // from then on, or, `as_another_file`, another file with `bytes` has its
  // name and the open one stays as it was.
  void change_while_read(const std::string& path, std::size_t offset, std::string bytes,
                         bool as_another_file = false);

  bool exists(const std::string& path) const;
  // The id of the file at `path`, which must exist.
  FileId id_of(const std::string& path) const;
  // The bytes of a file; empty when it does not exist.
  std::string contents(const std::string& path) const;
  // Every open that succeeded or was attempted, in order, as "config PATH",
  // "log PATH" or "screen PATH"; every bulletin's new content staged, as
  // "stage PATH"; every one made the bulletin's, as "replace PATH" (a staged
  // file swapped in) or "write in place PATH"; every swap undone, as "put
  // back PATH"; and every close, as "close PATH".
  const std::vector<std::string>& events() const { return events_; }
  // Files opened and not yet closed or dropped.
  int open_count() const { return *open_count_; }

  Status open_config(const std::string& path, std::unique_ptr<InputFile>* file) override;
  Status open_log(const std::string& path, std::unique_ptr<InputFile>* file) override;
  Status open_template(const std::string& path, std::unique_ptr<InputFile>* file) override;
  Status open_bulletin(const std::string& path, std::unique_ptr<BulletinFile>* file) override;
  Status inspect(const std::string& path, PathInfo* info) override;
  // Tells a lock held elsewhere (lock_elsewhere()).
  void look_ahead(const std::string& path, BulletinOutlook* outlook) override;
  // Names are compared exactly as they were added.
  std::string path_key(const std::string& path) override { return path; }
  // Names differ by case, as on POSIX.
  std::string name_in_other_case(const std::string& path) override;

  struct Entry;
  // The faults arranged for a path, which need no file there.
  struct Faults {
    bool fail_writes = false;
    std::string write_failure;
    bool fail_close = false;
    bool fail_swap = false;
    bool fail_flush = false;
    bool fail_put_back = false;
  };

 private:
  friend class MemoryBulletin;

  Status open_for_reading(const std::string& kind, const std::string& path,
                          std::unique_ptr<InputFile>* file);
  std::shared_ptr<Entry> new_entry();
  // Whether the folder part of the path, if it has one, was added.
  bool folder_exists(const std::string& path) const;
  // The folder part of the path, or "" for a bare name.
  static std::string folder_part(const std::string& path);
  // Why writing the file at `path` is refused, or "".
  std::string write_refusal(const std::string& path) const;
  std::shared_ptr<Entry>& entry_for(const std::string& path);

  std::map<std::string, std::shared_ptr<Entry>> entries_;
  std::map<std::string, Faults> faults_;
  std::set<std::string> denied_;
  std::vector<std::string> events_;
  std::shared_ptr<int> open_count_;
  std::size_t read_limit_ = 0;
  std::uint64_t next_index_ = 1;
};

}  // namespace quorveld
