// What the check finds wrong in a configuration and its log: warnings for
// what runs but is probably not meant, errors for what makes a run fail.
// The judges fill in the facts of each finding; report.cc alone lays them
// out.
#pragma once

#include <string>
#include <vector>

#include "check/facts.h"

namespace quorveld {

enum class Severity { kWarning, kError };

// What a finding is about. The first few are causes: each can shift or spoil
// many values, which are then not reported one by one.
enum class FindingKind {
  kConfigFile,     // the configuration does not open or cannot be read
  kEncoding,       // saved as UTF-16, or with CR alone at the line ends
  kMissingLine,    // a value line seems to be missing
  kExtraLine,      // a value line too many: empty, repeated, a comment without its ";"
  kSwappedLines,   // two neighbouring value lines in each other's places
  kRepeatedLines,  // a block of lines written twice
  kReversedPairs,  // colour pairs each written code first
  kMovedLines,     // a block of value lines away from its place
  kUnnamedLines,   // a block of value lines too many, which the comments name no value of
  kPairsOnLines,   // colour pairs each written on one line
  kColourWords,    // many colour values written as words
  kMissingText,    // one of the two text lines, the last values, seems to be missing
  kBlanks,         // a tab after, or blanks before, many value lines
  kLongLine,       // a line of TextReader::kPieceLimit characters or more, read in pieces
  kFileEnds,       // fewer than kConfigValueCount values
  kCtrlZ,          // a Ctrl-Z before the end of the configuration
  kIgnoredLines,   // value lines after the last value
  kValue,          // one value, judged by its kind
  kPath,           // a path a run takes otherwise than it reads
  kLog,            // the log
  kBulletin,       // one bulletin
  kNoBulletin,     // every bulletin switched off
  kRipBottomText,  // a bottom text before the RIP bulletin's closing command
  kPeriodWidth,    // a period row of another width than the box
  kFeed,           // the end of the log: whether the mail still comes
  kTemplate,       // a sysop's template: whether a run reads it, and what it fills
};

struct Finding {
  Severity severity = Severity::kWarning;
  FindingKind kind = FindingKind::kValue;
  int value = -1;     // the value it concerns, or -1 for the file as a whole
  int line = 0;       // the configuration line it concerns, or 0
  int last_line = 0;  // with `line`, the span of lines it may stand in; 0 for one line
  std::string problem;
  std::string fix;
  // What follows from a cause, for the values it shifted or spoiled.
  std::string consequence;
  // For an error: the failure in a few words, for the cause that explains it.
  std::string failure;
};

// Collects findings as the judges find them.
class FindingList {
 public:
  void warn(int value, int line, std::string problem, std::string fix,
            FindingKind kind = FindingKind::kValue);
  void fail(int value, int line, std::string problem, std::string fix,
            FindingKind kind = FindingKind::kValue, std::string failure = "");
  void add(Finding finding) { list_.push_back(std::move(finding)); }
  std::vector<Finding>& list() { return list_; }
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
