/*
 * Puts failures into words: an error number becomes text once, when the status is made, while the
 * operation stays a value until message() looks up its phrase.
 */
#include "base/status.h"

#include <cstring>

namespace quorveld {

Status Status::from_errno(Operation operation, std::string path, int error_number) {
  // strerror may reuse its buffer on a later call; the reason is a std::string, so the text is
  // copied here.
  return failure(operation, std::move(path), std::strerror(error_number));
}

const char* operation_text(Operation operation) {
  switch (operation) {
    case Operation::kOpenForReading:
      return "cannot open for reading";
    case Operation::kOpenForWriting:
      return "cannot open for writing";
    case Operation::kRead:
      return "cannot read";
    case Operation::kWrite:
      return "cannot write";
    case Operation::kClose:
      return "cannot close";
    case Operation::kMakeFolder:
      return "cannot make the folder";
    case Operation::kFindProgram:
      return "cannot find the program";
    case Operation::kStartProgram:
      return "cannot start";
    case Operation::kDraw:
      return "cannot draw";
    case Operation::kReadCommandLine:
      return "cannot read the command line";
    case Operation::kCount:
      return "nothing to count";
  }
  // Reached only by a value outside the enumeration; without a default case, compilers can warn of
  // an enumerator left out above.
  return "failed";
}

std::string Status::message() const {
  // Meaningful only when ok() is false: a success would read ": cannot open for reading: ", from
  // the members' defaults.
  return path_ + ": " + operation_text(operation_) + ": " + reason_;
}

}  // namespace quorveld
