// What the check finds wrong in a configuration and its log: warnings for
// what runs but is probably not meant, errors for what makes a run fail.
#pragma once

#include <string>
#include <vector>

#include "check/facts.h"

namespace quorveld {

enum class Severity { kWarning, kError };

struct Finding {
  Severity severity = Severity::kWarning;
  int value = -1;  // the value it concerns, or -1 for the file as a whole
  int line = 0;    // the configuration line it concerns, or 0
  std::string problem;
  std::string fix;
};

// Collects findings as the judges find them.
class FindingList {
 public:
  void warn(int value, int line, std::string problem, std::string fix);
  void fail(int value, int line, std::string problem, std::string fix);
  // The findings in the order of the values they concern, file-wide ones
  // first.
  std::vector<Finding> take();

 private:
  std::vector<Finding> list_;
};

// Every finding, in the order of the values they concern; file-wide ones
// first.
std::vector<Finding> find_problems(const CheckFacts& facts);

// 0 without findings, 1 with only warnings, 2 when a run would fail.
int check_exit_code(const std::vector<Finding>& findings);

}  // namespace quorveld
