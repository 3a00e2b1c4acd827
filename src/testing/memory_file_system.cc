/*
 * Keeps a file system in memory so that code which opens logs, templates and bulletins can be run
 * with chosen contents and arranged failures. Paths lead to shared entries, and an open file holds
 * its entry, so it goes on reading the old bytes after its path is given a new one. What is tied
 * to the file itself sits in the entry; failures of writing, swapping and flushing are kept by
 * path and looked up when the step runs. Opens and a bulletin's main steps are noted in one list
 * of events, in order. Open files keep a plain pointer back to the file system, which must outlive
 * them.
 */
#include "testing/memory_file_system.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

namespace quorveld {

// One file or folder, whatever number of paths lead to it. A flag set here is therefore seen
// through a link as well, and is lost when the path is given a new entry.
struct MemoryFileSystem::Entry {
  FileId id;
  std::string bytes;
  bool directory = false;
  // Set while a bulletin opened through open_bulletin() holds the file, and cleared by its
  // release(); locked_elsewhere is separate, so that a release does not end the other holder's
  // lock.
  bool locked = false;
  bool locked_elsewhere = false;
  bool in_place = false;
  bool deny_reading = false;
  // npos stands for no failing place, and in change_at for no change.
  std::size_t fail_reads_at = std::string::npos;
  // What change_while_read() arranged: done by the first read at or past
  // `change_at`.
  std::size_t change_at = std::string::npos;
  std::function<void()> change;
};

namespace {

// How the native system says it.
const std::string kHeldElsewhere = held_reason("Resource temporarily unavailable", false);

// Counts one open file for as long as it lives. The counter is shared, so it can still be lowered
// after its maker has gone; a copy would lower it twice, hence none is allowed.
class OpenCount {
 public:
  explicit OpenCount(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
  OpenCount(const OpenCount&) = delete;
  OpenCount& operator=(const OpenCount&) = delete;
  ~OpenCount() { release(); }
  // Dropping the pointer marks the count as given back, so the destructor after an early release()
  // lowers nothing.
  void release() {
    if (count_) {
      --*count_;
      count_.reset();
    }
  }

 private:
  std::shared_ptr<int> count_;
};

class MemoryInputFile final : public InputFile {
 public:
  MemoryInputFile(std::string path, std::shared_ptr<MemoryFileSystem::Entry> entry,
                  std::size_t read_limit, std::shared_ptr<int> open_count,
                  const MemoryFileSystem* files)
      : path_(std::move(path)),
        entry_(std::move(entry)),
        read_limit_(read_limit),
        opened_size_(entry_->bytes.size()),
        open_(std::move(open_count)),
        files_(files) {}

  // read_at() sets the count to 0 before anything can fail, so a failed read leaves the position
  // where it was.
  Status read(char* buffer, std::size_t capacity, std::size_t* count) override {
    Status status = read_at(position_, buffer, capacity, count);
    position_ += *count;
    return status;
  }

  FileId id() const override { return entry_->id; }
  std::uint64_t size() const override { return opened_size_; }
  bool positional() const override { return true; }

  // Growth is no change: opened at 100 bytes, a file now of 120 gives "" while its path still
  // leads to the same id, and one of 80 is reported as smaller. The size is tested first, so a
  // file both cut and renamed is reported as smaller. id_of() throws for a path that is not there,
  // hence exists() before it.
  std::string changed_since_opened() const override {
    if (entry_->bytes.size() < opened_size_) {
      return smaller_than_opened(entry_->bytes.size(), opened_size_);
    }
    if (!files_->exists(path_)) {
      return kGoneSinceOpened;
    }
    return files_->id_of(path_) == entry_->id ? "" : kRenamedSinceOpened;
  }

  Status read_at(std::uint64_t offset, char* buffer, std::size_t capacity,
                 std::size_t* count) override {
    *count = 0;
    // Clamped so that a 64-bit offset cannot wrap to a small one where size_t is narrower.
    std::size_t at = static_cast<std::size_t>(std::min<std::uint64_t>(offset, SIZE_MAX));
    if (at >= entry_->change_at && entry_->change) {
      // Taken out of the entry before it is called, so it runs once. It runs before the sizes
      // below are read, so this very read already sees bytes changed in place.
      std::function<void()> change = std::move(entry_->change);
      entry_->change = nullptr;
      change();
    }
    if (at >= entry_->fail_reads_at) {
      return Status::failure(Operation::kRead, path_, "Input/output error");
    }
    // The bytes up to the end or to the failing place, whichever comes first. With 100 bytes and
    // reads failing at 60, a read of 32 at 50 gives 10, and the next, at 60, fails. The check
    // above keeps the subtraction from going below 0; at or past the end the read succeeds with a
    // count of 0.
    std::size_t left = std::min(entry_->bytes.size() - std::min(at, entry_->bytes.size()),
                                entry_->fail_reads_at - at);
    std::size_t n = std::min(capacity, left);
    if (read_limit_ > 0) {
      n = std::min(n, read_limit_);
    }
    if (n > 0) {
      std::memcpy(buffer, entry_->bytes.data() + at, n);
    }
    *count = n;
    return Status::success();
  }

 private:
  std::string path_;
  std::shared_ptr<MemoryFileSystem::Entry> entry_;
  std::size_t read_limit_;
  // The size when the file was opened, which size() goes on giving. It is read through entry_, so
  // it must stay declared after it.
  std::size_t opened_size_;
  std::size_t position_ = 0;
  OpenCount open_;
  const MemoryFileSystem* files_;
};

}  // namespace

// The calls under a bulletin held in memory. A missing bulletin is made only
// when its staged content is swapped in.
class MemoryBulletin final : public BulletinCalls {
 public:
  MemoryBulletin(std::string path, std::shared_ptr<MemoryFileSystem::Entry> entry,
                 MemoryFileSystem* files, std::shared_ptr<int> open_count)
      : path_(std::move(path)),
        entry_(std::move(entry)),
        missing_(!entry_),
        files_(files),
        open_(std::make_unique<OpenCount>(std::move(open_count))) {}
  ~MemoryBulletin() override { release(); }

  std::optional<FileId> id() const override {
    return missing_ ? std::nullopt : std::optional<FileId>(entry_->id);
  }
  bool missing() const override { return missing_; }
  std::string why_in_place() override {
    return entry_ && entry_->in_place ? std::string(kOtherLinks) : "";
  }
  void remove_leftovers() override {}

  // The entry is not touched until swap_in(). Either failure leaves staged_ as it was, though the
  // event is noted.
  Status write_staged(std::string_view bytes, std::string*) override {
    event("stage ");
    const MemoryFileSystem::Faults& faults = files_->faults_[path_];
    if (faults.fail_writes) {
      return Status::failure(Operation::kWrite, path_, faults.write_failure);
    }
    if (faults.fail_close) {
      return Status::failure(Operation::kClose, path_, kIoError);
    }
    staged_.assign(bytes);
    return Status::success();
  }

  // Needs an entry, so it must not be called for a missing bulletin before its swap_in().
  bool read_last_night(std::string* bytes) override {
    *bytes = entry_->bytes;
    return !entry_->deny_reading;
  }

  Status hold_for_writing_in_place() override { return Status::success(); }

  Status swap_in(bool* reversible, bool*) override {
    event("replace ");
    *reversible = true;
    if (files_->faults_[path_].fail_swap) {
      return Status::failure(Operation::kWrite, path_, kIoError);
    }
    if (missing_) {
      // Another file may have appeared at the path since the bulletin was opened; it is left alone
      // and the swap fails.
      if (files_->exists(path_)) {
        return Status::failure(Operation::kWrite, path_, "File exists");
      }
      // missing_ stays true although there is an entry now: swap_back() must remove the file
      // rather than restore it, and release() must not clear a lock this bulletin did not take.
      entry_ = files_->entry_for(path_);
      entry_->bytes = staged_;
      return Status::success();
    }
    // Only the bytes are exchanged. The entry and its id stay, so links and files already open see
    // the new content.
    last_night_ = entry_->bytes;
    entry_->bytes = staged_;
    return Status::success();
  }

  // Undoes swap_in() alone: last_night_ is filled there and not by write_in_place(). A failure
  // leaves the new content standing.
  Status swap_back() override {
    event("put back ");
    if (files_->faults_[path_].fail_put_back) {
      return Status::failure(Operation::kWrite, path_, kIoError);
    }
    if (missing_) {
      files_->remove(path_);
    } else {
      entry_->bytes = last_night_;
    }
    return Status::success();
  }

  Status flush_folder() override {
    MemoryFileSystem::Faults& faults = files_->faults_[path_];
    if (faults.fail_flush) {
      // Fails once and then clears itself, so a second flush, such as one after swap_back(),
      // succeeds.
      faults.fail_flush = false;
      return Status::failure(Operation::kWrite, path_, kIoError);
    }
    return Status::success();
  }

  // A full disk fails before anything is written, as the space is reserved
  // first.
  Status write_in_place(std::string_view bytes, bool* changed) override {
    event("write in place ");
    *changed = false;
    const MemoryFileSystem::Faults& faults = files_->faults_[path_];
    if (faults.fail_writes) {
      return Status::failure(Operation::kWrite, path_, faults.write_failure);
    }
    entry_->bytes.assign(bytes);
    return Status::success();
  }

  void remove_staged() override {}
  std::vector<std::string> left_behind() const override { return {}; }

  // May be called early and again by the destructor: open_ is null after the first time, so the
  // lock is cleared, the count lowered and "close " noted once.
  void release() override {
    if (open_) {
      if (entry_ && !missing_) {
        entry_->locked = false;
      }
      open_.reset();
      event("close ");
    }
  }

 private:
  static constexpr const char* kIoError = "Input/output error";

  void event(std::string_view what) { files_->events_.push_back(std::string(what) + path_); }

  std::string path_;
  std::shared_ptr<MemoryFileSystem::Entry> entry_;
  // Set from entry_ in the constructor, so it must stay declared after it. It tells how the
  // bulletin was at opening, not how it is now.
  bool missing_;
  std::string staged_;
  std::string last_night_;
  MemoryFileSystem* files_;
  std::unique_ptr<OpenCount> open_;
};

MemoryFileSystem::MemoryFileSystem() : open_count_(std::make_shared<int>(0)) {}
MemoryFileSystem::~MemoryFileSystem() = default;

// Ids count up and are not given out again, so a file put at an old path is told from the one
// before it.
std::shared_ptr<MemoryFileSystem::Entry> MemoryFileSystem::new_entry() {
  auto entry = std::make_shared<Entry>();
  entry->id = FileId{1, next_index_++};
  return entry;
}

// Makes an empty file where the path has none, so the arranging calls that go through here also
// bring the file into being.
std::shared_ptr<MemoryFileSystem::Entry>& MemoryFileSystem::entry_for(const std::string& path) {
  std::shared_ptr<Entry>& entry = entries_[path];
  if (!entry) {
    entry = new_entry();
  }
  return entry;
}

// Puts a new entry at the path rather than new bytes into the old one. Open files and links keep
// the old entry, and its locks and read failures do not carry over; write failures and denials,
// kept by path, do.
void MemoryFileSystem::add_file(const std::string& path, std::string contents) {
  auto entry = new_entry();
  entry->bytes = std::move(contents);
  entries_[path] = std::move(entry);
}

void MemoryFileSystem::add_directory(const std::string& path) {
  auto entry = new_entry();
  entry->directory = true;
  entries_[path] = std::move(entry);
}

// Both paths share one entry, thus id, bytes and lock. Failures kept by path do not follow the
// link.
void MemoryFileSystem::add_link(const std::string& alias, const std::string& path) {
  entries_[alias] = entry_for(path);
}

void MemoryFileSystem::lock_elsewhere(const std::string& path) {
  entry_for(path)->locked_elsewhere = true;
}

// Unlike the failures kept by path, this needs a file already added: at() throws for an unknown
// path.
void MemoryFileSystem::fail_reads_at(const std::string& path, std::size_t offset) {
  entries_.at(path)->fail_reads_at = offset;
}

// Strikes both write_staged() and write_in_place(), with `reason` as the failure's text. Being
// kept by path, it can be arranged before the file exists.
void MemoryFileSystem::fail_writes(const std::string& path, const std::string& reason) {
  faults_[path].fail_writes = true;
  faults_[path].write_failure = reason;
}

void MemoryFileSystem::fail_close(const std::string& path) {
  faults_[path].fail_close = true;
}

void MemoryFileSystem::fail_swap(const std::string& path) {
  faults_[path].fail_swap = true;
}

void MemoryFileSystem::fail_flush(const std::string& path) {
  faults_[path].fail_flush = true;
}

void MemoryFileSystem::fail_put_back(const std::string& path) {
  faults_[path].fail_put_back = true;
}

// Felt by a bulletin's read_last_night(); open_for_reading() does not look at it.
void MemoryFileSystem::deny_reading(const std::string& path) {
  entry_for(path)->deny_reading = true;
}

// The path may be a file's or a folder's, and no entry is made for it. Denying folder "out" stops
// a new "out/b.asc" from being made, while an "out/a.asc" already there can still be written.
void MemoryFileSystem::deny_writing(const std::string& path) {
  denied_.insert(path);
}

// "out/a.asc" gives "out"; "a.asc" and "/a.asc" both give "", which folder_exists() takes as a
// folder that is there.
std::string MemoryFileSystem::folder_part(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Speaks of permission alone: a folder at the path, or a missing folder above it, gives "", and
// open_bulletin() reports those itself.
std::string MemoryFileSystem::write_refusal(const std::string& path) const {
  auto found = entries_.find(path);
  if (found != entries_.end()) {
    return !found->second->directory && denied_.count(path) > 0
               ? "no permission to write it (Permission denied)"
               : "";
  }
  return folder_exists(path) && denied_.count(folder_part(path)) > 0
             ? "no permission to create a file in its folder (Permission denied)"
             : "";
}

// Gives the file the reason of other links, in why_in_place() and inspect(). add_link() alone does
// not set it.
void MemoryFileSystem::keep_in_place(const std::string& path) {
  entry_for(path)->in_place = true;
}

// Copied into a file when it is opened, so it holds for files opened afterwards; 0 sets no limit.
void MemoryFileSystem::limit_reads_to(std::size_t bytes) {
  read_limit_ = bytes;
}

void MemoryFileSystem::change_while_read(const std::string& path, std::size_t offset,
                                         std::string bytes, bool as_another_file) {
  std::shared_ptr<Entry> entry = entries_.at(path);
  entry->change_at = offset;
  // Holds the entry as a plain pointer, since a shared one inside the entry's own function would
  // keep the entry alive for good. The reader that sets off the change holds the entry meanwhile,
  // even when add_file() takes it off the path.
  entry->change = [this, path, entry = entry.get(), bytes = std::move(bytes), as_another_file] {
    if (as_another_file) {
      add_file(path, bytes);
    } else {
      entry->bytes = bytes;
    }
  };
}

FileId MemoryFileSystem::id_of(const std::string& path) const {
  return entries_.at(path)->id;
}

bool MemoryFileSystem::exists(const std::string& path) const {
  return entries_.count(path) > 0;
}

std::string MemoryFileSystem::contents(const std::string& path) const {
  auto found = entries_.find(path);
  return found == entries_.end() ? std::string() : found->second->bytes;
}

Status MemoryFileSystem::open_config(const std::string& path, std::unique_ptr<InputFile>* file) {
  return open_for_reading("config", path, file);
}

Status MemoryFileSystem::open_log(const std::string& path, std::unique_ptr<InputFile>* file) {
  return open_for_reading("log", path, file);
}

Status MemoryFileSystem::open_template(const std::string& path, std::unique_ptr<InputFile>* file) {
  return open_for_reading("template", path, file);
}

Status MemoryFileSystem::open_for_reading(const std::string& kind, const std::string& path,
                                          std::unique_ptr<InputFile>* file) {
  // Noted before any check, so an open that fails leaves its event too.
  events_.push_back(kind + " " + path);
  if (holds_nul(path)) {
    return Status::failure(Operation::kOpenForReading, path, kNulInPath);
  }
  auto found = entries_.find(path);
  if (found == entries_.end()) {
    return Status::failure(Operation::kOpenForReading, path, "No such file or directory");
  }
  if (found->second->directory) {
    return Status::failure(Operation::kOpenForReading, path, "Is a directory");
  }
  *file = std::make_unique<MemoryInputFile>(path, found->second, read_limit_, open_count_, this);
  return Status::success();
}

Status MemoryFileSystem::open_bulletin(const std::string& path,
                                       std::unique_ptr<BulletinFile>* file) {
  events_.push_back("screen " + path);
  if (path.empty()) {
    return Status::failure(Operation::kOpenForWriting, path, "No such file or directory");
  }
  if (holds_nul(path)) {
    return Status::failure(Operation::kOpenForWriting, path, kNulInPath);
  }
  // Must come before the permission check, which gives "" for a missing folder and would let the
  // open go on.
  if (!exists(path) && !folder_exists(path)) {
    return Status::failure(Operation::kOpenForWriting, path, "No such file or directory");
  }
  if (!write_refusal(path).empty()) {
    return Status::failure(Operation::kOpenForWriting, path, "Permission denied");
  }
  // Stays null for a missing bulletin, which thus takes no lock: two can be open on the same new
  // path, and the second to swap in fails with "File exists".
  std::shared_ptr<Entry> entry;
  if (exists(path)) {
    entry = entries_.at(path);
    if (entry->directory) {
      return Status::failure(Operation::kOpenForWriting, path, "Is a directory");
    }
    if (entry->locked || entry->locked_elsewhere) {
      return Status::failure(Operation::kOpenForWriting, path, kHeldElsewhere);
    }
    // Taken after the last check, so a refused open leaves nothing locked. The lock is the
    // entry's, so opening the same file through a link is refused as well.
    entry->locked = true;
  }
  *file = std::make_unique<BulletinFile>(
      path, std::make_unique<MemoryBulletin>(path, std::move(entry), this, open_count_));
  return Status::success();
}

// Looks for the folder directly above alone: "a/b/c.asc" needs "a/b" added as a directory, and "a"
// is not asked for.
bool MemoryFileSystem::folder_exists(const std::string& path) const {
  std::string folder_path = folder_part(path);
  if (folder_path.empty()) {
    return true;
  }
  auto folder = entries_.find(folder_path);
  return folder != entries_.end() && folder->second->directory;
}

// The folder must match exactly and only the last part may differ in ASCII case: with
// "out/Top.asc" there, "out/TOP.ASC" gives "out/Top.asc" and "OUT/Top.asc" gives "". A path that
// exists as written gives "" too.
std::string MemoryFileSystem::name_in_other_case(const std::string& path) {
  if (entries_.count(path) > 0) {
    return "";
  }
  auto upper = [](std::string text) {
    for (char& c : text) {
      c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
  };
  for (const auto& [name, entry] : entries_) {
    if (folder_part(name) == folder_part(path) && upper(name) == upper(path)) {
      return name;
    }
  }
  return "";
}

// A path with nothing at it is a success, with the folder and the write refusal filled in and the
// rest left as PathInfo begins.
Status MemoryFileSystem::inspect(const std::string& path, PathInfo* info) {
  *info = PathInfo();
  if (holds_nul(path)) {
    return Status::failure(Operation::kOpenForReading, path, kNulInPath);
  }
  info->folder_exists = folder_exists(path);
  info->write_refusal = write_refusal(path);
  auto found = entries_.find(path);
  if (found == entries_.end()) {
    return Status::success();
  }
  info->id = found->second->id;
  info->kind = found->second->directory ? PathInfo::Kind::kFolder : PathInfo::Kind::kFile;
  if (found->second->in_place) {
    info->in_place_reason = kOtherLinks;
  }
  info->size = found->second->bytes.size();
  return Status::success();
}

// Tells of a lock held elsewhere, not of one taken by a bulletin opened here, and notes no event.
void MemoryFileSystem::look_ahead(const std::string& path, BulletinOutlook* outlook) {
  *outlook = BulletinOutlook();
  auto found = entries_.find(path);
  if (found != entries_.end() && found->second->locked_elsewhere) {
    outlook->held = kHeldElsewhere;
  }
}

}  // namespace quorveld
