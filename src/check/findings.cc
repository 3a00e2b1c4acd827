#include "check/findings.h"

#include <algorithm>

#include "bulletins/bulletin.h"
#include "bulletins/bulletin_list.h"
#include "bulletins/rip_bulletin.h"
#include "check/alignment.h"
#include "check/cause_findings.h"
#include "check/encoding.h"
#include "check/words.h"
#include "input/text_file.h"

namespace quorveld {
namespace {

constexpr std::string_view kHowToSave =
    "plain text, code page 437 or ASCII, with DOS or Unix line ends";

void judge_long_lines(FindingList& found, const ConfigFacts& facts, std::vector<Cause>& causes) {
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
    const std::string piece = std::to_string(TextReader::kPieceLimit);
    if (start.piece > 1) {
      causes.push_back({found.list().size(), first});
      found.warn(first, start.line,
                 "line " + std::to_string(start.line) + " is a comment of " + piece +
                     " characters or more; a run reads it in pieces of " + piece +
                     " and takes the pieces after the first as " + span +
                     ", which shifts every value after them",
                 "break the comment into lines of fewer than " + piece + " characters",
                 FindingKind::kLongLine);
    } else if (last > first) {
      causes.push_back({found.list().size(), first});
      found.warn(first, start.line,
                 "line " + std::to_string(start.line) + " has " + piece +
                     " characters or more; a run reads it in pieces of " + piece + " that fill " +
                     span + ", which shifts every value after them",
                 "shorten the line to fewer than " + piece + " characters", FindingKind::kLongLine);
    }
    first = last + 1;
  }
}

// The file ends before the last value: from where on a value line may be
// missing, as far as the lines fit one place later too.
void judge_short_file(FindingList& found, const ConfigFacts& facts,
                      const std::vector<AlignedLine>& lines) {
  const ConfigSources& sources = facts.sources;
  int from = first_line_that_fits_later(lines, sources.taken);
  int first = from > 0 ? facts.value_lines[static_cast<std::size_t>(from - 1)].line + 1 : 1;
  Finding finding;
  finding.kind = FindingKind::kFileEnds;
  finding.value = sources.taken;
  finding.line = std::min(first, facts.lines);
  finding.last_line = facts.lines > finding.line ? facts.lines : 0;
  const std::string last = std::to_string(kConfigValueCount - 1);
  finding.problem = "the file ends after " + std::to_string(sources.taken) + " values; " +
                    (sources.taken + 1 == kConfigValueCount
                         ? "value " + last + " stays"
                         : "values " + std::to_string(sources.taken) + " to " + last + " stay") +
                    " empty or 0";
  finding.fix = "add the missing value lines (" + std::string(kValueList) + " lists all " +
                std::to_string(kConfigValueCount) + ")";
  found.add(std::move(finding));
}

// `alignment` tells whether a value line missing or too many explains a
// short or long file.
void judge_file(FindingList& found, const ConfigFacts& facts, const std::vector<AlignedLine>& lines,
                const Alignment& alignment, std::vector<Cause>& causes) {
  const ConfigSources& sources = facts.sources;
  bool explained = !alignment.edits.empty() ||
                   std::any_of(lines.begin(), lines.end(),
                               [](const AlignedLine& line) { return line.accounted_for; });
  bool all_used = alignment.lines_used >= sources.taken + facts.ignored_values;
  if (facts.bytes.starts_with_byte_order_mark) {
    bool comment = mark_hides_a_comment(facts);
    if (comment) {
      causes.push_back({found.list().size(), 0});
    }
    found.warn(0, 1,
               std::string("the file starts with a UTF-8 byte-order mark, which a run takes as "
                           "part of the first line") +
                   (comment ? ", so the comment on line 1 became value 0 and shifts every value "
                              "after it"
                            : ""),
               "save the file without a byte-order mark: " + std::string(kHowToSave),
               FindingKind::kByteOrderMark);
  }
  if (facts.bytes.bytes_after_ctrl_z() > 0 && sources.taken < kConfigValueCount) {
    found.warn(sources.taken, 0,
               "a Ctrl-Z at byte " + std::to_string(facts.bytes.ctrl_z_at) +
                   " ends the file for a run; " + std::to_string(facts.bytes.bytes_after_ctrl_z()) +
                   " bytes after it are never read",
               "remove the Ctrl-Z", FindingKind::kCtrlZ);
  }
  if (sources.taken < kConfigValueCount && !(explained && alignment.complete())) {
    judge_short_file(found, facts, lines);
  }
  if (facts.ignored_values > 0 && !(explained && all_used)) {
    found.warn(kConfigValueCount - 1, facts.first_ignored_line,
               std::to_string(facts.ignored_values) + " more value line" +
                   (facts.ignored_values == 1 ? "" : "s") + " from line " +
                   std::to_string(facts.first_ignored_line) + " on " +
                   (facts.ignored_values == 1 ? "is" : "are") +
                   " never read: a run stops after the " + ordinal(kConfigValueCount) + " value",
               std::string(facts.ignored_values == 1 ? "remove it" : "remove them") +
                   ", or find the value line too many above (a comment without its \";\")",
               FindingKind::kIgnoredLines);
  }
  judge_long_lines(found, facts, causes);
}

// The wrong ways of saving the file: one finding, and nothing about the
// values, which a run reads as nothing like what was meant.
bool judge_encoding(FindingList& found, const ConfigFacts& facts, std::vector<Cause>& causes) {
  Encoding encoding = encoding_of(facts.bytes.head);
  if (!encoding.misread()) {
    return false;
  }
  std::string problem;
  std::string consequence;
  if (encoding.utf16 != Utf16::kNone) {
    problem = std::string("the file is saved as UTF-16") +
              (encoding.utf16 == Utf16::kLittleEndian ? " (little-endian" : " (big-endian") +
              (encoding.by_byte_order_mark ? ", told by its byte-order mark)"
                                           : ", told by a NUL byte beside every letter)") +
              ", two bytes for each character; a run reads one byte as one character";
    consequence = "a run takes " + std::to_string(facts.sources.taken) +
                  " lines of NUL bytes and letters as the values, none of them as meant";
  } else {
    problem =
        "the lines of the file end with a carriage return alone (CR, as old Mac editors "
        "write them), which a run drops: it reads the whole file as one line";
    consequence = "a run takes its pieces of " + std::to_string(TextReader::kPieceLimit) +
                  " characters as " + std::to_string(facts.sources.taken) +
                  " values, none of them as meant";
  }
  causes.push_back({found.list().size(), 0});
  Finding finding;
  finding.kind = FindingKind::kEncoding;
  finding.line = 1;
  finding.problem = std::move(problem);
  finding.consequence = std::move(consequence);
  finding.fix = "save it as " + std::string(kHowToSave);
  found.add(std::move(finding));
  return true;
}

void judge_log(FindingList& found, const CheckFacts& facts) {
  const LogFacts& log = facts.log;
  const std::string& path = facts.config.loaded.config.log_path;
  int line = facts.config.sources.values[kLogPathValue].line;
  if (log.switched_off) {
    found.fail(kLogPathValue, line,
               "the log is switched off (NONE), so a run stops at once and writes no bulletin",
               "give the path of Alexi/Mail's log", FindingKind::kLog,
               "the log is switched off (NONE)");
    return;
  }
  if (!log.opened.ok()) {
    found.fail(
        kLogPathValue, line,
        "the log " + quoted_escaped(path) + " does not open: " + escaped_bytes(log.opened.reason()),
        "give the path of Alexi/Mail's log", FindingKind::kLog,
        "the log " + short_quoted_visible(path) + " does not open");
    return;
  }
  if (!log.read.ok()) {
    found.fail(kLogPathValue, line,
               "the log cannot be read to its end: " + escaped_bytes(log.read.reason()),
               "check the disk and the file", FindingKind::kLog,
               "the log cannot be read to its end");
    return;
  }
  if (log.stats.begin_lines == 0) {
    found.warn(kLogPathValue, line,
               "the log holds no begin line (\"  Begin Alexi/Mail \"), so the bulletins show no "
               "period",
               "check that the path names the log Alexi/Mail writes", FindingKind::kLog);
  }
  if (log.bytes.bytes_after_ctrl_z() > 0) {
    found.warn(kLogPathValue, line,
               "the log has a Ctrl-Z at byte " + std::to_string(log.bytes.ctrl_z_at) + " of " +
                   std::to_string(log.bytes.size) + "; a run reads nothing after it (" +
                   std::to_string(log.bytes.bytes_after_ctrl_z()) + " bytes)",
               "remove the Ctrl-Z from the log", FindingKind::kLog);
  }
}

bool is_on(const BulletinFacts& bulletin) {
  return bulletin.outcome != BulletinOutcome::kSwitchedOff;
}

bool any_on_for(const CheckFacts& facts, Terminal terminal) {
  return std::ranges::any_of(facts.bulletins, [terminal](const BulletinFacts& bulletin) {
    return bulletin.kind->terminal == terminal && is_on(bulletin);
  });
}

// The period row stands between the inner frame's sides without being
// centred: a period of another length than a full one moves the right side.
void judge_period(FindingList& found, const CheckFacts& facts) {
  const LogFacts& log = facts.log;
  if (log.switched_off || !log.opened.ok() || !log.read.ok() ||
      !any_on_for(facts, Terminal::kAnsi)) {
    return;
  }
  std::size_t width = period_text(log.stats).size() + 2 * kPeriodPadding.size();
  if (width == kFieldWidth) {
    return;
  }
  bool narrow = width < kFieldWidth;
  std::size_t off = narrow ? kFieldWidth - width : width - kFieldWidth;
  std::string columns = std::to_string(off) + (off == 1 ? " column" : " columns");
  found.warn(kLogPathValue, facts.config.sources.values[kLogPathValue].line,
             "the period row of the ASCII and ANSI bulletins is " + columns +
                 (narrow ? " shorter" : " longer") + " than the box (" +
                 (log.stats.begin_lines == 0 ? "the log has no begin line"
                                             : "its dates and times are of other lengths") +
                 "), so the frame's right edge on that row stands " + columns + " to the " +
                 (narrow ? "left" : "right"),
             "give the log Alexi/Mail writes, whose begin lines carry dates like 21Dec26 and "
             "times like 03:15:02",
             FindingKind::kPeriodWidth);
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
    const int value = bulletin.kind->path_value;
    const std::string name(bulletin.kind->name);
    int line = facts.config.sources.values[static_cast<std::size_t>(value)].line;
    any_on = any_on || is_on(bulletin);
    if (bulletin.outcome == BulletinOutcome::kFails) {
      found.fail(
          value, line,
          "the " + name + " bulletin " + quoted_escaped(bulletin.path) +
              " would fail to open: " + escaped_bytes(bulletin.reason),
          fix_for(bulletin.trouble), FindingKind::kBulletin,
          "the " + name + " bulletin " + short_quoted_visible(bulletin.path) + " would not open");
    }
  }
  if (!any_on) {
    const int first = kBulletins.front().path_value;
    found.fail(first, facts.config.sources.values[static_cast<std::size_t>(first)].line,
               "every bulletin is switched off (values " + std::to_string(first) + " to " +
                   std::to_string(kBulletins.back().path_value) +
                   " are NONE), so a run writes nothing",
               "give the path of at least one bulletin", FindingKind::kNoBulletin,
               "every bulletin is switched off");
  }
}

// A bottom text is followed in a RIP bulletin by the command that ends the
// scene, which clears the caller's screen.
void judge_rip_bottom_text(FindingList& found, const CheckFacts& facts) {
  const Config& config = facts.config.loaded.config;
  if (!any_on_for(facts, Terminal::kRip) || config.bottom_text == kNone ||
      facts.config.sources.taken <= kBottomTextValue) {
    return;
  }
  found.warn(kBottomTextValue, facts.config.sources.values[kBottomTextValue].line,
             "with a bottom text the RIP bulletin ends with " + quoted_escaped(kRipSceneEnd) +
                 ", which clears the caller's screen: RIP callers see the bulletin vanish as "
                 "soon as it is drawn, unless the bottom text makes the board pause",
             "write NONE, or make the bottom text a command that pauses the board",
             FindingKind::kRipBottomText);
}

}  // namespace

void FindingList::warn(int value, int line, std::string problem, std::string fix,
                       FindingKind kind) {
  Finding finding;
  finding.kind = kind;
  finding.value = value;
  finding.line = line;
  finding.problem = std::move(problem);
  finding.fix = std::move(fix);
  list_.push_back(std::move(finding));
}

void FindingList::fail(int value, int line, std::string problem, std::string fix, FindingKind kind,
                       std::string failure) {
  warn(value, line, std::move(problem), std::move(fix), kind);
  list_.back().severity = Severity::kError;
  list_.back().failure = std::move(failure);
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
                   escaped_bytes(config.status.reason()),
               opened ? "check the disk and the file"
                      : "give its path, or run in the folder that holds QUORVELD.CFG",
               FindingKind::kConfigFile);
    return found.take();
  }
  std::vector<Cause> causes;
  if (judge_encoding(found, config, causes)) {
    judge_log(found, facts);
    judge_bulletins(found, facts);
    settle_causes(found, config, nullptr, causes);
    return found.take();
  }
  std::vector<AlignedLine> lines = aligned_lines(config);
  Alignment alignment = align_values(lines);
  judge_file(found, config, lines, alignment, causes);
  explain_values(found, config, alignment, lines, causes);
  judge_values(found, config, alignment, lines);
  judge_log(found, facts);
  judge_period(found, facts);
  judge_bulletins(found, facts);
  judge_rip_bottom_text(found, facts);
  settle_causes(found, config, &alignment, causes);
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
