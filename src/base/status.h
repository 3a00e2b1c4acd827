// The result of an operation that can fail: success, or what failed (the
// operation and its file) and why, in the system's words. The program's
// failures are values of this type; the run turns them into the console
// message, the line on standard error and the exit code in one place. A
// status is never dropped unread: the compiler warns where one is.
#pragma once

#include <string>
#include <utility>

namespace quorveld {

// What failed. This is what the line on standard error says; the console's
// message for a failure is the run's to choose from it.
enum class Operation {
  kOpenForReading,
  kOpenForWriting,
  kRead,
  kWrite,
  kClose,
  kMakeFolder,
  kFindProgram,  // the program to start is not there
  kStartProgram,
  kDraw,
  kReadCommandLine,
  kCount,  // --since keeps no run of the log
};

class [[nodiscard]] Status {
 public:
  // Success.
  Status() = default;

  static Status success() { return Status(); }
  // `reason` says why in plain words, for example "No such file or directory".
  static Status failure(Operation operation, std::string path, std::string reason) {
    return Status(operation, std::move(path), std::move(reason));
  }
  // A failure whose reason is the operating system's error number.
  static Status from_errno(Operation operation, std::string path, int error_number);

  bool ok() const { return !failed_; }
  Operation operation() const { return operation_; }
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  // "PATH: cannot open for writing: REASON".
  std::string message() const;

 private:
  Status(Operation operation, std::string path, std::string reason)
      : failed_(true), operation_(operation), path_(std::move(path)), reason_(std::move(reason)) {}

  bool failed_ = false;
  Operation operation_ = Operation::kOpenForReading;
  std::string path_;
  std::string reason_;
};

// What failed, as the line on standard error says it: "cannot open for
// writing", "cannot read", ...
const char* operation_text(Operation operation);

}  // namespace quorveld
