#include "check/findings.h"

#include <algorithm>

#include "bulletins/bulletin.h"
#include "bulletins/bulletin_list.h"
#include "bulletins/rip_bulletin.h"
#include "check/alignment.h"
#include "check/cause_findings.h"
#include "check/edit_findings.h"
#include "check/encoding.h"
#include "check/feed_findings.h"
#include "check/value_findings.h"
#include "check/words.h"
#include "input/log_format.h"
#include "input/text_file.h"
#include "run/console_texts.h"

namespace quorveld {
namespace {

// A file is there under the name in other letters' case: how to reach it.
std::string other_case_fix(const std::string& found, std::string_view give,
                           const std::string& wanted) {
  return escaped_bytes(found) +
         " is here; names differ by case on this system: " + std::string(give) +
         " that name, or rename the file to " + escaped_bytes(wanted);
}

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
  const std::string last = std::to_string(kConfigValueCount - 1);
  Finding finding;
  finding.kind = FindingKind::kFileEnds;
  finding.value = sources.taken;
  finding.line = std::min(first, facts.lines);
  finding.last_line = facts.lines > finding.line ? facts.lines : 0;
  finding.problem = "the file ends after " + std::to_string(sources.taken) + " values; " +
                    (sources.taken + 1 == kConfigValueCount
                         ? "value " + last + " stays"
                         : "values " + std::to_string(sources.taken) + " to " + last + " stay") +
                    " empty or 0";
  finding.fix = "add the missing value lines (" + std::string(kValueList) + " lists all " +
                std::to_string(kConfigValueCount) + ")";
  found.add(std::move(finding));
}

// Which of the two text lines a file that ends one value short has lost,
// as its comments tell: a comment before each value, as in the bundled
// example, leaves two comments together where a line went missing, or a
// comment at the end with no value after it.
enum class LostText { kTop, kBottom, kEither };

LostText lost_text(const ConfigFacts& facts) {
  auto line = [&](int index) { return facts.value_lines[static_cast<std::size_t>(index)].line; };
  int last = facts.sources.taken - 1;
  int before = line(last) - line(last - 1) - 1;
  int usual = line(last - 1) - line(last - 2) - 1;
  int after = facts.lines - line(last);
  if (before > usual) {
    return LostText::kTop;
  }
  return after > 0 ? LostText::kBottom : LostText::kEither;
}

// Whether the file ends one value short with a text in its last place, the
// top text's, which would fit the bottom text's as well: one of the two text
// lines is missing, and which one the values cannot tell.
bool lacks_a_text_line(const ConfigFacts& facts, const std::vector<AlignedLine>& lines) {
  int taken = facts.sources.taken;
  return taken == kConfigValueCount - 1 && taken >= 3 &&
         kConfigPositions[kTopTextValue].kind == ValueKind::kText &&
         kConfigPositions[kBottomTextValue].kind == ValueKind::kText &&
         first_line_that_fits_later(lines, taken) == taken - 1;
}

// What a run makes of a file without one of its text lines: the bottom text
// stays empty, so the RIP bulletin ends with the command that clears the
// caller's screen; and where the top text is the lost one, the bottom text
// stands on top.
std::string lost_text_effect(const CheckFacts& facts, LostText lost) {
  const Config& config = facts.config.loaded.config;
  std::vector<std::string> effects;
  if (lost != LostText::kBottom && config.top_text != kNone) {
    effects.push_back("show " + short_quoted_visible(config.top_text) + " above every bulletin");
  }
  if (facts.config.loaded.config.rip_path != kNone) {
    effects.push_back("end the RIP bulletin with " + quoted_escaped(kRipSceneEnd) +
                      ", which clears the caller's screen as soon as it is drawn");
  }
  std::string text = "value " + std::to_string(kBottomTextValue) + " stays empty";
  for (std::size_t k = 0; k < effects.size(); ++k) {
    text += (k == 0 ? "; a run would " : ", and ") + effects[k];
  }
  return text;
}

void judge_lost_text(FindingList& found, const CheckFacts& facts) {
  const ConfigFacts& config = facts.config;
  int last_line = config.value_lines[static_cast<std::size_t>(kTopTextValue)].line;
  std::string remaining = short_quoted_visible(config.loaded.config.top_text);
  std::string ends = "the file ends after " + std::to_string(config.sources.taken) + " values";
  std::string bottom_empty =
      "value " + std::to_string(kBottomTextValue) + ", the bottom text, stays empty";
  const std::string top_meaning(kConfigPositions[kTopTextValue].meaning);
  const std::string bottom_meaning(kConfigPositions[kBottomTextValue].meaning);
  LostText lost = lost_text(config);
  Finding finding;
  finding.kind = FindingKind::kMissingText;
  finding.value = kTopTextValue;
  finding.line = last_line;
  switch (lost) {
    case LostText::kTop:
      finding.problem = "the top text's line seems to be missing just before this line: " + ends +
                        ", so a run takes " + remaining + " here as the top text, and " +
                        bottom_empty;
      finding.fix = "put back value " + std::to_string(kTopTextValue) + ", the " + top_meaning +
                    " (or NONE), just before line " + std::to_string(last_line);
      break;
    case LostText::kBottom:
      finding.value = kBottomTextValue;
      finding.line = config.lines;
      finding.problem =
          "the bottom text's line seems to be missing at the end of the file: " + ends + ", so " +
          bottom_empty;
      finding.fix = "add value " + std::to_string(kBottomTextValue) + ", the " + bottom_meaning +
                    " (or NONE), as the last line of the file";
      break;
    case LostText::kEither:
      finding.line = config.value_lines[static_cast<std::size_t>(kTopTextValue - 1)].line + 1;
      finding.last_line = config.lines > finding.line ? config.lines : 0;
      finding.problem = "one of the two text lines seems to be missing: " + ends +
                        ", so a run takes " + remaining + " on line " + std::to_string(last_line) +
                        " as the top text, and " + bottom_empty;
      finding.fix = "put back the missing one: the top text just before line " +
                    std::to_string(last_line) + ", or the bottom text as the last line of the file";
      break;
  }
  finding.consequence = lost_text_effect(facts, lost);
  found.add(std::move(finding));
}

// `alignment` tells whether a value line missing or too many explains a
// short or long file.
void judge_file(FindingList& found, const CheckFacts& check, const std::vector<AlignedLine>& lines,
                const Alignment& alignment, std::vector<Cause>& causes) {
  const ConfigFacts& facts = check.config;
  const ConfigSources& sources = facts.sources;
  bool explained = !alignment.edits.empty() ||
                   std::any_of(lines.begin(), lines.end(),
                               [](const AlignedLine& line) { return line.accounted_for; });
  bool all_used = alignment.lines_used >= sources.taken + facts.ignored_values;
  if (facts.bytes.bytes_after_ctrl_z() > 0 && sources.taken < kConfigValueCount) {
    found.warn(sources.taken, 0,
               "a Ctrl-Z at byte " + std::to_string(facts.bytes.ctrl_z_at) +
                   " ends the file for a run; " + std::to_string(facts.bytes.bytes_after_ctrl_z()) +
                   " bytes after it are never read",
               "remove the Ctrl-Z", FindingKind::kCtrlZ);
  }
  if (sources.taken < kConfigValueCount && !(explained && alignment.complete())) {
    if (alignment.edits.empty() && lacks_a_text_line(facts, lines)) {
      judge_lost_text(found, check);
    } else {
      judge_short_file(found, facts, lines);
    }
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
    std::string problem =
        "the log " + quoted_escaped(path) + " does not open: " + escaped_bytes(log.opened.reason());
    std::string fix = "give the path of Alexi/Mail's log";
    if (std::optional<PathMistake> mistake = path_mistake(path, facts.environment)) {
      problem += "; " + mistake->problem;
      fix = mistake->fix;
    } else if (!log.name_in_other_case.empty()) {
      fix = other_case_fix(log.name_in_other_case, "write", path);
    }
    found.fail(kLogPathValue, line, problem, fix, FindingKind::kLog,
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
               "the log holds no begin line (" + quoted_escaped(kPatternText[kBeginMarker]) +
                   "), so the bulletins show no period",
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

// A path's own finding is told in the error of the file it fails to open.
void drop_path_findings_of_failures(FindingList& found) {
  std::vector<int> failed;
  for (const Finding& finding : found.list()) {
    if (finding.severity == Severity::kError &&
        (finding.kind == FindingKind::kLog || finding.kind == FindingKind::kBulletin)) {
      failed.push_back(finding.value);
    }
  }
  std::erase_if(found.list(), [&failed](const Finding& finding) {
    return finding.kind == FindingKind::kPath &&
           std::find(failed.begin(), failed.end(), finding.value) != failed.end();
  });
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
      std::string problem = "the " + name + " bulletin " + quoted_escaped(bulletin.path) +
                            " would fail to open: " + escaped_bytes(bulletin.reason);
      std::string fix = fix_for(bulletin.trouble);
      if (std::optional<PathMistake> mistake = path_mistake(bulletin.path, facts.environment)) {
        problem += "; " + mistake->problem;
        fix = mistake->fix;
      }
      found.fail(
          value, line, problem, fix, FindingKind::kBulletin,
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
  // An empty bottom text has a finding of its own, which says this too.
  if (!any_on_for(facts, Terminal::kRip) || config.bottom_text == kNone ||
      without_blanks(config.bottom_text).empty() ||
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

// The values a run reads that end with a tab, by number.
std::vector<int> values_ending_with_a_tab(const ConfigFacts& facts) {
  std::vector<int> values;
  for (int value = 0; value < facts.sources.taken; ++value) {
    if (facts.sources.values[static_cast<std::size_t>(value)].as_read.ends_with('\t')) {
      values.push_back(value);
    }
  }
  return values;
}

// From this many on, the tabs at the ends of value lines are one finding.
constexpr std::size_t kManyTabs = 3;

// What a run makes of the values that end with a tab: where it writes the
// bulletins, what it shows above and below them.
std::vector<std::string> tab_effects(const CheckFacts& facts, const std::vector<int>& values) {
  const Config& config = facts.config.loaded.config;
  std::vector<std::string> effects;
  bool titles = false;
  for (int value : values) {
    const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(value)];
    if (position.text == nullptr) {
      continue;
    }
    const std::string& text = config.*position.text;
    switch (position.kind) {
      case ValueKind::kTitle:
        titles = true;
        break;
      case ValueKind::kPath:
        effects.push_back(value == kLogPathValue ? "read the log from " + short_quoted_visible(text)
                                                 : "write " + std::string(position.meaning) +
                                                       " to " + short_quoted_visible(text));
        break;
      case ValueKind::kText:
        effects.push_back("show " + short_quoted_visible(text) +
                          (value == kTopTextValue ? " above" : " below") + " every bulletin");
        break;
      default:
        break;
    }
  }
  if (titles) {
    effects.push_back("move the titles off the centre");
  }
  return effects;
}

// Tabs at the ends of many value lines, which an editor shows as nothing:
// one finding for the file, which takes over the findings the tabs cause
// (a log or bulletin that does not open, NONE that is no NONE), since the
// values were judged without them. `values` are those of the lines, from
// values_ending_with_a_tab().
void judge_tabs(FindingList& found, const CheckFacts& facts, const std::vector<int>& values) {
  const ConfigSources& sources = facts.config.sources;
  auto tabbed = [&values](int value) { return std::ranges::find(values, value) != values.end(); };
  bool bottom_none = without_blanks(facts.config.loaded.config.bottom_text) == kNone;
  std::string failure;
  bool clears_rip = false;
  std::erase_if(found.list(), [&](const Finding& finding) {
    bool ours = tabbed(finding.value) &&
                (finding.kind == FindingKind::kLog || finding.kind == FindingKind::kBulletin ||
                 (finding.kind == FindingKind::kRipBottomText && bottom_none));
    if (ours && finding.severity == Severity::kError && failure.empty()) {
      failure = finding.failure;
    }
    clears_rip = clears_rip || (ours && finding.kind == FindingKind::kRipBottomText);
    return ours;
  });
  bool keeps = false;
  bool none = false;
  for (int value : values) {
    const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(value)];
    keeps = keeps || position.text != nullptr;
    none =
        none || (position.kind != ValueKind::kTitle && position.text != nullptr &&
                 without_blanks(sources.values[static_cast<std::size_t>(value)].as_read) == kNone);
  }
  Finding finding;
  finding.kind = FindingKind::kTabs;
  finding.line = sources.values[static_cast<std::size_t>(values.front())].line;
  int last = sources.values[static_cast<std::size_t>(values.back())].line;
  finding.last_line = last > finding.line ? last : 0;
  finding.problem =
      std::to_string(values.size()) + " value lines end with a tab, which a run " +
      (keeps ? "keeps as part of each title, path and text" : "ignores after a number") +
      (none ? ": \"NONE<09>\" is a path or a text, not NONE" : "");
  finding.fix = "remove the tab at the end of each of these lines";
  if (!failure.empty()) {
    finding.severity = Severity::kError;
    finding.failure = failure;
    finding.consequence = "a run would fail: " + failure;
  } else {
    std::vector<std::string> effects = tab_effects(facts, values);
    if (clears_rip) {
      effects.push_back("end the RIP bulletin with " + quoted_escaped(kRipSceneEnd) +
                        ", which clears the caller's screen");
    }
    effects.resize(std::min<std::size_t>(effects.size(), 3));
    finding.consequence = effects.empty() ? "" : "a run would " + joined(effects);
  }
  found.add(std::move(finding));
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
               : !config.name_in_other_case.empty()
                   ? other_case_fix(config.name_in_other_case, "give", config.loaded.path)
                   : "give its path, or run in the folder that "
                     "holds " +
                         std::string(kDefaultConfigPath),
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
  std::vector<int> tabbed = values_ending_with_a_tab(config);
  bool many_tabs = tabbed.size() >= kManyTabs;
  std::vector<AlignedLine> lines = aligned_lines(config, many_tabs);
  Alignment alignment = align_values(lines, config.comments_at_end);
  judge_file(found, facts, lines, alignment, causes);
  std::vector<int> told = explain_values(found, config, alignment, lines, causes);
  judge_values(found, config, alignment, lines, facts.environment, told);
  judge_log(found, facts);
  judge_period(found, facts);
  judge_feed(found, facts);
  judge_bulletins(found, facts);
  judge_rip_bottom_text(found, facts);
  settle_causes(found, config, &alignment, causes);
  drop_path_findings_of_failures(found);
  if (many_tabs) {
    judge_tabs(found, facts, tabbed);
  }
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
