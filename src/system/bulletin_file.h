// How a bulletin is replaced, the same on every system: its new content is
// staged whole beside it, then swapped in so that last night's content stays
// at hand until every bulletin of the run is in and on the disk; a failure on
// the way puts last night's back into every one. What each system gives is
// its calls alone (BulletinCalls): bulletin_file_linux.cc, _windows.cc, and
// the files held in memory of testing/memory_file_system.cc.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "system/file_id.h"

namespace quorveld {

// Why a bulletin is written in place rather than replaced, where every
// system says it alike.
inline constexpr std::string_view kNotARegularFile = "it is not a regular file";
inline constexpr std::string_view kOtherLinks = "it has other hard links, which keep sharing it";
// Why, where no staged file can be made beside it; `refusal` is the
// system's own words for the failed try.
inline std::string no_new_file_reason(std::string_view refusal) {
  return "no new file can be made in its folder (" + std::string(refusal) + ")";
}
// Why, where its file system has no room for a staged file beside it (no
// free inode, too little space) but the bulletin's own space may take the
// new content.
inline std::string no_room_reason(std::string_view refusal) {
  return "its file system has no room for a new file beside it (" + std::string(refusal) + ")";
}
// Why a bulletin cannot be held, where another program holds it or its
// folder; `why` is the system's own words.
inline std::string held_reason(std::string_view why, bool folder) {
  return std::string(folder ? "its folder is held" : "held") + " by another program (" +
         std::string(why) + ")";
}

// The calls one system gives for one open bulletin. Each is one step that
// either happens whole or says it did not; the order and the decisions are
// BulletinFile's.
class BulletinCalls {
 public:
  virtual ~BulletinCalls() = default;

  // The file's id; none for a bulletin that was missing.
  virtual std::optional<FileId> id() const = 0;
  // Whether there was no bulletin when it was opened: it then appears only
  // when its staged file takes its name, whole, and never over a file that
  // appeared meanwhile.
  virtual bool missing() const = 0;
  // Why the bulletin is to be written in place, as far as that can be told
  // before anything is made; empty when a staged file may replace it.
  virtual std::string why_in_place() = 0;
  // Removes what a killed run left of its staged files for this bulletin.
  virtual void remove_leftovers() = 0;
  // Writes `bytes` whole to a new staged file beside the bulletin, gives it
  // whatever decides who may read and write the bulletin (owner, group,
  // permissions, access list, extended attributes), and flushes it. Where
  // the file cannot be made, or cannot be given all of that, the staged file
  // is removed, *in_place says why, and the status is still success.
  virtual Status write_staged(std::string_view bytes, std::string* in_place) = 0;
  // Reads last night's content, so that a write in place can be undone;
  // false where it cannot be read whole.
  virtual bool read_last_night(std::string* bytes) = 0;
  // For a write in place: holds the bulletin against programs that lock the
  // parts of a file they read or write (record locks), until it is let go.
  // Fails, changing nothing, where another program holds such a lock.
  virtual Status hold_for_writing_in_place() = 0;
  // Puts the staged file in the bulletin's place. Last night's content stays
  // under the staged file's name, or another one, for swap_back();
  // *reversible is false where no way to keep it was left. On failure
  // nothing has changed, unless *changed says the bulletin was moved away
  // and could not be brought back.
  virtual Status swap_in(bool* reversible, bool* changed) = 0;
  // Undoes swap_in(): last night's content is the bulletin again (a bulletin
  // that was missing is missing again).
  virtual Status swap_back() = 0;
  // Flushes the folder's entries, so that a swap stands on the disk.
  virtual Status flush_folder() = 0;
  // Writes `bytes` over the bulletin from its start, cuts it to their length
  // and flushes it; on failure *changed tells whether the file was touched.
  virtual Status write_in_place(std::string_view bytes, bool* changed) = 0;
  // Removes the staged file and the kept content of last night, whatever
  // they hold by now.
  virtual void remove_staged() = 0;
  // The files beside the bulletin that could not be removed, each as "NAME
  // (REASON)": a staged file, or last night's content under another name.
  virtual std::vector<std::string> left_behind() const = 0;
  // Lets go of the bulletin and of every lock held for it.
  virtual void release() = 0;
};

// Which night's content a bulletin holds.
enum class Night { kLast, kTonight, kNeither };

// An open bulletin: held, so that no other run writes it meanwhile, and its
// old content untouched until replace_bulletins() swaps the new one in.
class BulletinFile {
 public:
  BulletinFile(std::string path, std::unique_ptr<BulletinCalls> calls);
  BulletinFile(const BulletinFile&) = delete;
  BulletinFile& operator=(const BulletinFile&) = delete;
  ~BulletinFile();

  const std::string& path() const { return path_; }
  // None for a bulletin that is missing until it is replaced.
  std::optional<FileId> id() const { return calls_->id(); }
  // Makes `bytes` ready to become the whole content without touching the
  // bulletin: written whole to a staged file beside it and flushed; or, for
  // a bulletin that cannot be replaced that way, kept for writing in place,
  // and the bulletin held against programs that lock its parts.
  Status stage(std::string_view bytes);
  // Why the bulletin is written in place; empty when a staged file replaces
  // it. Known once stage() has succeeded.
  const std::string& in_place_reason() const { return in_place_; }
  bool writes_in_place() const { return !in_place_.empty(); }

  // What it holds now, and, where last night's could not be put back, why.
  Night night() const { return night_; }
  bool was_missing() const { return calls_->missing(); }
  const Status& put_back_failure() const { return put_back_failure_; }

  // Lets go of it. What is staged and not swapped in is removed, so a failed
  // run leaves the folder as it found it; a bulletin dropped without close()
  // is closed the same way.
  void close();
  // What could not be removed beside it, each as "NAME (REASON)"; the next
  // run that replaces the bulletin removes it.
  std::vector<std::string> left_behind() const { return calls_->left_behind(); }

 private:
  friend Status replace_bulletins(std::span<BulletinFile* const> bulletins);

  // The order of the commits: the swaps first, then what is written in
  // place with last night's content kept, then what cannot be undone, so
  // that a failure of the last can still be undone everywhere else.
  int commit_rank() const { return !writes_in_place() ? 0 : kept_last_night_ ? 1 : 2; }
  // Whether a failure after commit() can still bring last night's back.
  bool can_put_back() const { return commit_rank() < 2; }
  Status commit();
  Status flush();
  void put_back();
  void forget_last_night();

  std::string path_;
  std::unique_ptr<BulletinCalls> calls_;
  std::string in_place_;
  std::string bytes_;       // the new content, for a write in place
  std::string last_night_;  // the old content, for undoing a write in place
  bool kept_last_night_ = false;
  bool swapped_ = false;
  bool flushed_ = false;
  bool reversible_ = true;
  bool closed_ = false;
  Night night_ = Night::kLast;
  Status put_back_failure_;
};

// Makes every bulletin's staged content its own, all or none, with
// interrupts held off: each staged file is swapped in (those that are
// written in place go last, the one that cannot be undone last of all), then
// the folders are flushed, then last night's contents removed. Success means
// every bulletin is tonight's and on the disk. Otherwise the first failure
// is returned and last night's content put back into every bulletin already
// changed; each bulletin's night() tells what it holds, which is last
// night's unless putting it back failed too.
Status replace_bulletins(std::span<BulletinFile* const> bulletins);

// The same for a bulletin alone.
inline Status replace_bulletin(BulletinFile& bulletin) {
  BulletinFile* alone[] = {&bulletin};
  return replace_bulletins(alone);
}

}  // namespace quorveld
