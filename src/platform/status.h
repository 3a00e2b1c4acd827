// The result of an operation that can fail: success, or an error with a short
// description of what went wrong. The program's failures are values of this
// type; the run turns them into a console message and an exit code in one
// place.
#pragma once

#include <string>
#include <utility>

namespace quorveld {

class Status {
 public:
  // Success.
  Status() = default;

  static Status success() { return Status(); }
  static Status error(std::string what) { return Status(std::move(what)); }
  // An error described by the operating system's error number.
  static Status from_errno(const std::string& what, int error_number);

  bool ok() const { return !failed_; }
  const std::string& message() const { return message_; }

 private:
  explicit Status(std::string what) : failed_(true), message_(std::move(what)) {}

  bool failed_ = false;
  std::string message_;
};

}  // namespace quorveld
