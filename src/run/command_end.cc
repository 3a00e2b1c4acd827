/*
 * Holds a command's messages in memory until tell prints them, so their order on standard error
 * follows their kind and not the moment they were added. replace and close add lines of their own,
 * so both have to run before tell. replace only returns its failure: the caller must hand it to
 * fail, or the lines about each file are not printed.
 */
#include "run/command_end.h"

#include <algorithm>

#include "run/status_screen.h"

namespace quorveld {
namespace {

// What a bulletin holds after a failure that could not be undone in full,
// for a line of its own on standard error.
std::string night_of(const BulletinFile& bulletin) {
  std::string text = bulletin.path() + ": ";
  switch (bulletin.night()) {
    case Night::kLast:
      text += bulletin.was_missing() ? "still missing, as before the run" : "last night's bulletin";
      break;
    case Night::kTonight:
      text += "tonight's bulletin";
      break;
    case Night::kNeither:
      text += "neither night's bulletin whole";
      break;
  }
  const Status& failure = bulletin.put_back_failure();
  if (!failure.ok()) {
    // A put-back failure beside kLast means the content is back but not surely on the disk; beside
    // another night, the put-back itself failed.
    text += bulletin.night() == Night::kLast ? ", put back but not yet on the disk ("
                                             : "; last night's could not be put back (";
    text += failure.reason() + ")";
  }
  return text;
}

}  // namespace

bool CommandEnd::fail(const Status& failure) {
  if (failure_) {
    return false;
  }
  failure_ = failure;
  return true;
}

void CommandEnd::close(BulletinFile& file) {
  file.close();
  for (const std::string& left : file.left_behind()) {
    warn(file.path() + ": left behind beside it: " + left + "; the next run removes it");
  }
}

Status CommandEnd::replace(std::span<BulletinFile* const> files) {
  Status replaced = replace_bulletins(files);
  if (replaced.ok()) {
    return replaced;
  }
  // One file not fully put back is enough for a line about every file, so the reader sees which
  // ones now differ.
  bool undone = std::all_of(files.begin(), files.end(), [](const BulletinFile* file) {
    return file->night() == Night::kLast && file->put_back_failure().ok();
  });
  if (!undone) {
    for (const BulletinFile* file : files) {
      tell_after_failure(night_of(*file));
    }
  }
  return replaced;
}

int CommandEnd::tell(int exit_code) const {
  for (const std::string& note : notes_) {
    standard_error_(note_line(note));
  }
  // Lines meant to follow a failure are dropped when none was recorded.
  if (failure_) {
    standard_error_(error_line(*failure_));
    for (const std::string& line : after_failure_) {
      standard_error_(note_line(line));
    }
  }
  for (const std::string& line : warnings_) {
    standard_error_(note_line(line));
  }
  return failure_ ? 1 : exit_code;
}

}  // namespace quorveld
