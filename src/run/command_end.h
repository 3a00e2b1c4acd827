// What every command that reads as a run does tells at its end, below
// whatever it printed: the first failure's cause on standard error, the
// notes before it and the lines after it, and the warnings; and how it
// swaps in the files it wrote, all or none.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/status.h"
#include "run/run.h"
#include "system/bulletin_file.h"

namespace quorveld {

class CommandEnd {
 public:
  explicit CommandEnd(const ErrorSink& standard_error) : standard_error_(standard_error) {}

  // Keeps `failure` as the one the command ends with, unless there is one
  // already. Returns whether it is the first.
  bool fail(const Status& failure);
  bool failed() const { return failure_.has_value(); }
  // A line for standard error, told before the failure's cause.
  void note(std::string line) { notes_.push_back(std::move(line)); }
  // A line for standard error, told after the failure's cause.
  void tell_after_failure(std::string line) { after_failure_.push_back(std::move(line)); }
  // A line for standard error, told last, whether the command failed or not.
  void warn(std::string line) { warnings_.push_back(std::move(line)); }

  // Swaps in what each of `files` has staged, all or none
  // (replace_bulletins), and returns how that went. Where a failure could
  // not be undone everywhere, each file's line after it says which night's
  // content it holds.
  Status replace(std::span<BulletinFile* const> files);
  // Closes `file`, which has flushed what it keeps before it was swapped
  // in, and warns of each file it could not remove beside it, which the next
  // run removes.
  void close(BulletinFile& file);

  // Tells the notes, the failure's cause and the lines after it, and the
  // warnings on standard error. Returns 1 after a failure, else `exit_code`.
  int tell(int exit_code) const;

 private:
  const ErrorSink& standard_error_;
  std::optional<Status> failure_;
  std::vector<std::string> notes_;
  std::vector<std::string> after_failure_;
  std::vector<std::string> warnings_;
};

}  // namespace quorveld
