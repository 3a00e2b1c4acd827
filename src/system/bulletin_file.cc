/*
 * Carries a bulletin from staged content to replaced content, or back to last night's. stage()
 * chooses between swapping and writing in place; replace_bulletins() then commits, flushes, and
 * either puts back or forgets last night's content. night_ records what the bulletin holds along
 * the way, and put_back() decides by it.
 */
#include "system/bulletin_file.h"

#include <algorithm>
#include <vector>

#include "system/interrupts.h"

namespace quorveld {

BulletinFile::BulletinFile(std::string path, std::unique_ptr<BulletinCalls> calls)
    : path_(std::move(path)), calls_(std::move(calls)) {}

BulletinFile::~BulletinFile() {
  close();
}

// What a killed run left goes first: a second name that it left of last
// night's bulletin would keep it written in place for good.
Status BulletinFile::stage(std::string_view bytes) {
  calls_->remove_leftovers();
  in_place_ = calls_->why_in_place();
  if (in_place_.empty()) {
    Status staged = calls_->write_staged(bytes, &in_place_);
    if (!staged.ok()) {
      calls_->remove_staged();
      return staged;
    }
  }
  // Tested again rather than in an else, because write_staged() can succeed and still give a
  // reason to write in place.
  if (!in_place_.empty()) {
    // With no bulletin there is nothing to write over, so the reason becomes the failure.
    if (calls_->missing()) {
      return Status::failure(Operation::kWrite, path_, in_place_);
    }
    bytes_.assign(bytes);
    // A failed read does not stop the staging; it gives the bulletin commit rank 2, so it is
    // written last.
    kept_last_night_ = calls_->read_last_night(&last_night_);
    return calls_->hold_for_writing_in_place();
  }
  return Status::success();
}

Status BulletinFile::commit() {
  if (writes_in_place()) {
    bool changed = false;
    Status written = calls_->write_in_place(bytes_, &changed);
    // A failed write that touched nothing leaves last night's content, and put_back() then has
    // nothing to do.
    night_ = written.ok() ? Night::kTonight : changed ? Night::kNeither : Night::kLast;
    return written;
  }
  bool changed = false;
  Status swapped = calls_->swap_in(&reversible_, &changed);
  if (swapped.ok()) {
    swapped_ = true;
    night_ = Night::kTonight;
  } else if (changed) {
    night_ = Night::kNeither;
    // Makes put_back() report a failure instead of calling swap_back() on a swap that did not
    // complete.
    reversible_ = false;
  }
  return swapped;
}

Status BulletinFile::flush() {
  // A write in place flushes itself, so this is for swaps; flushed_ spares a second flush when
  // replace_bulletins() goes over the list again.
  if (!swapped_ || flushed_) {
    return Status::success();
  }
  Status flushed = calls_->flush_folder();
  flushed_ = flushed.ok();
  return flushed;
}

// Where last night's content cannot come back, the bulletin keeps what it
// holds and says why.
void BulletinFile::put_back() {
  if (night_ == Night::kLast) {
    return;
  }
  if (writes_in_place()) {
    if (!kept_last_night_) {
      put_back_failure_ = Status::failure(Operation::kWrite, path_,
                                          "it was written in place, and its old content could "
                                          "not be read");
      return;
    }
    bool changed = false;
    put_back_failure_ = calls_->write_in_place(last_night_, &changed);
    if (put_back_failure_.ok()) {
      night_ = Night::kLast;
    } else if (changed) {
      // When the write back touched nothing, night_ keeps its earlier value.
      night_ = Night::kNeither;
    }
    return;
  }
  if (!reversible_) {
    put_back_failure_ = Status::failure(Operation::kWrite, path_,
                                        "its file system can neither swap two files nor link one");
    return;
  }
  put_back_failure_ = calls_->swap_back();
  if (put_back_failure_.ok()) {
    swapped_ = false;
    night_ = Night::kLast;
    // The swap back needs the folder flushed too; a failure here is kept although night_ already
    // says kLast.
    put_back_failure_ = calls_->flush_folder();
  }
}

void BulletinFile::forget_last_night() {
  if (swapped_) {
    // After a swap the staged file's side holds last night's content, which is what goes here.
    calls_->remove_staged();
  }
}

void BulletinFile::close() {
  if (!closed_) {
    // Set first, so that the destructor does nothing after an explicit close().
    closed_ = true;
    calls_->remove_staged();
    calls_->release();
  }
}

Status replace_bulletins(std::span<BulletinFile* const> bulletins) {
  // Lives until the function returns, so putting back is covered as well as committing.
  DeferredInterrupts held;
  std::vector<BulletinFile*> order(bulletins.begin(), bulletins.end());
  // Ranks 2, 0, 1, 0 become 0, 0, 1, 2, with equal ranks in the order given.
  std::stable_sort(order.begin(), order.end(), [](const BulletinFile* a, const BulletinFile* b) {
    return a->commit_rank() < b->commit_rank();
  });
  std::vector<BulletinFile*> changed;
  auto flush_changed = [&changed] {
    for (BulletinFile* bulletin : changed) {
      if (Status flushed = bulletin->flush(); !flushed.ok()) {
        return flushed;
      }
    }
    return Status::success();
  };
  Status failure;
  for (BulletinFile* bulletin : order) {
    // What cannot be undone waits until the rest is on the disk.
    if (!bulletin->can_put_back() && !(failure = flush_changed()).ok()) {
      break;
    }
    // Added before commit(), so that a bulletin whose commit fails halfway is put back too;
    // put_back() passes over an untouched one.
    changed.push_back(bulletin);
    if (!(failure = bulletin->commit()).ok()) {
      break;
    }
  }
  if (failure.ok()) {
    failure = flush_changed();
  }
  if (!failure.ok()) {
    for (auto bulletin = changed.rbegin(); bulletin != changed.rend(); ++bulletin) {
      (*bulletin)->put_back();
    }
    return failure;
  }
  // Reached once the commits and flushes have succeeded, since nothing can be swapped back after
  // this.
  for (BulletinFile* bulletin : order) {
    bulletin->forget_last_night();
  }
  return Status::success();
}

}  // namespace quorveld
