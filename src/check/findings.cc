#include "check/findings.h"

#include <algorithm>

#include "check/value_findings.h"
#include "check/words.h"

namespace quorveld {
namespace {

void judge_long_lines(FindingList& found, const ConfigFacts& facts) {
  const auto& values = facts.sources.values;
  for (int first = 0; first < facts.sources.taken;) {
    int last = first;
    while (last + 1 < facts.sources.taken && values[static_cast<std::size_t>(last + 1)].line ==
                                                 values[static_cast<std::size_t>(first)].line) {
      ++last;
    }
    const ValueSource& start = values[static_cast<std::size_t>(first)];
    std::string span =
        "value" + (first == last ? " " + std::to_string(first)
                                 : "s " + std::to_string(first) + " to " + std::to_string(last));
    if (start.piece > 1) {
      found.warn(first, start.line,
                 "line " + std::to_string(start.line) +
                     " is a comment of 256 characters or more; a run reads it in pieces of 256 "
                     "and takes the pieces after the first as " +
                     span + ", which shifts every value after them",
                 "break the comment into lines of fewer than 256 characters");
    } else if (last > first) {
      found.warn(first, start.line,
                 "line " + std::to_string(start.line) +
                     " has 256 characters or more; a run reads it in pieces of 256 that fill " +
                     span + ", which shifts every value after them",
                 "shorten the line to fewer than 256 characters");
    }
    first = last + 1;
  }
}

void judge_file(FindingList& found, const ConfigFacts& facts) {
  const ConfigSources& sources = facts.sources;
  if (facts.bytes.starts_with_byte_order_mark) {
    bool comment = sources.taken > 0 && sources.values[0].line == 1 &&
                   sources.values[0].as_read.substr(kByteOrderMark.size()).starts_with(";");
    found.warn(0, 1,
               std::string("the file starts with a UTF-8 byte-order mark, which a run takes as "
                           "part of the first line") +
                   (comment ? ", so the comment on line 1 became value 0 and shifts every value "
                              "after it"
                            : ""),
               "save the file without a byte-order mark");
  }
  if (facts.bytes.bytes_after_ctrl_z() > 0 && sources.taken < kConfigValueCount) {
    found.warn(sources.taken, 0,
               "a Ctrl-Z at byte " + std::to_string(facts.bytes.ctrl_z_at) +
                   " ends the file for a run; " + std::to_string(facts.bytes.bytes_after_ctrl_z()) +
                   " bytes after it are never read",
               "remove the Ctrl-Z");
  }
  if (sources.taken < kConfigValueCount) {
    found.warn(sources.taken, 0,
               "the file ends after " + std::to_string(sources.taken) + " values; " +
                   (sources.taken + 1 == kConfigValueCount
                        ? std::string("value 43 stays")
                        : "values " + std::to_string(sources.taken) + " to 43 stay") +
                   " empty or 0",
               "add the missing value lines (README's table lists all 44)");
  }
  if (facts.ignored_values > 0) {
    found.warn(kConfigValueCount - 1, facts.first_ignored_line,
               std::to_string(facts.ignored_values) + " more value line" +
                   (facts.ignored_values == 1 ? "" : "s") + " from line " +
                   std::to_string(facts.first_ignored_line) + " on " +
                   (facts.ignored_values == 1 ? "is" : "are") +
                   " never read: a run stops after the 44th value",
               std::string(facts.ignored_values == 1 ? "remove it" : "remove them") +
                   ", or find the value line too many above (a comment without its \";\")");
  }
  judge_long_lines(found, facts);
}

void judge_log(FindingList& found, const CheckFacts& facts) {
  const LogFacts& log = facts.log;
  const std::string& path = facts.config.loaded.config.log_path;
  int line = facts.config.sources.values[kLogPathValue].line;
  if (log.switched_off) {
    found.fail(kLogPathValue, line,
               "the log is switched off (NONE), so a run stops at once and writes no bulletin",
               "give the path of Alexi/Mail's log");
    return;
  }
  if (!log.opened.ok()) {
    found.fail(
        kLogPathValue, line,
        "the log " + quoted_visible(path) + " does not open: " + visible(log.opened.reason()),
        "give the path of Alexi/Mail's log");
    return;
  }
  if (!log.read.ok()) {
    found.fail(kLogPathValue, line,
               "the log cannot be read to its end: " + visible(log.read.reason()),
               "check the disk and the file");
    return;
  }
  if (log.stats.begin_lines == 0) {
    found.warn(kLogPathValue, line,
               "the log holds no begin line (\"  Begin Alexi/Mail \"), so the bulletins show no "
               "period",
               "check that the path names the log Alexi/Mail writes");
  }
  if (log.bytes.bytes_after_ctrl_z() > 0) {
    found.warn(kLogPathValue, line,
               "the log has a Ctrl-Z at byte " + std::to_string(log.bytes.ctrl_z_at) + " of " +
                   std::to_string(log.bytes.size) + "; a run reads nothing after it (" +
                   std::to_string(log.bytes.bytes_after_ctrl_z()) + " bytes)",
               "remove the Ctrl-Z from the log");
  }
}

std::string fix_for(BulletinTrouble trouble) {
  switch (trouble) {
    case BulletinTrouble::kEmptyPath:
      return "give a path, or NONE to switch it off";
    case BulletinTrouble::kFolder:
      return "name a file in that folder";
    case BulletinTrouble::kNoFolder:
      return "create the folder or correct the path";
    case BulletinTrouble::kTaken:
      return "give each bulletin a file of its own";
    case BulletinTrouble::kNotWritable:
      return "let the user who runs QUORVELD write it (clear its read-only mark, or grant the "
             "permission), or name another file";
    default:
      return "check the path and its folder";
  }
}

void judge_bulletins(FindingList& found, const CheckFacts& facts) {
  bool any_on = false;
  for (const BulletinFacts& bulletin : facts.bulletins) {
    int line = facts.config.sources.values[static_cast<std::size_t>(bulletin.value)].line;
    any_on = any_on || bulletin.outcome != BulletinOutcome::kSwitchedOff;
    if (bulletin.outcome == BulletinOutcome::kFails) {
      found.fail(bulletin.value, line,
                 "the " + std::string(bulletin.name) + " bulletin " +
                     quoted_visible(bulletin.path) +
                     " would fail to open: " + visible(bulletin.reason),
                 fix_for(bulletin.trouble));
    }
  }
  if (!any_on) {
    found.fail(kAnsiPathValue, facts.config.sources.values[kAnsiPathValue].line,
               "every bulletin is switched off (values 3 to 5 are NONE), so a run writes nothing",
               "give the path of at least one bulletin");
  }
}

}  // namespace

void FindingList::warn(int value, int line, std::string problem, std::string fix) {
  list_.push_back({Severity::kWarning, value, line, std::move(problem), std::move(fix)});
}

void FindingList::fail(int value, int line, std::string problem, std::string fix) {
  list_.push_back({Severity::kError, value, line, std::move(problem), std::move(fix)});
}

std::vector<Finding> FindingList::take() {
  std::stable_sort(list_.begin(), list_.end(),
                   [](const Finding& a, const Finding& b) { return a.value < b.value; });
  return std::move(list_);
}

std::vector<Finding> find_problems(const CheckFacts& facts) {
  FindingList found;
  const ConfigFacts& config = facts.config;
  if (!config.status.ok()) {
    bool opened = config.opened();
    found.fail(-1, 0,
               std::string("the configuration file ") +
                   (opened ? "cannot be read to its end: " : "does not open: ") +
                   visible(config.status.reason()),
               opened ? "check the disk and the file"
                      : "give its path, or run in the folder that holds QUORVELD.CFG");
    return found.take();
  }
  judge_file(found, config);
  for (int value = 0; value < config.sources.taken; ++value) {
    judge_value(found, config, value);
  }
  judge_log(found, facts);
  judge_bulletins(found, facts);
  return found.take();
}

int check_exit_code(const std::vector<Finding>& findings) {
  if (findings.empty()) {
    return 0;
  }
  bool error = std::any_of(findings.begin(), findings.end(),
                           [](const Finding& f) { return f.severity == Severity::kError; });
  return error ? 2 : 1;
}

}  // namespace quorveld