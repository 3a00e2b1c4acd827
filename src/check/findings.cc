#include "check/findings.h"

#include <algorithm>

#include "bulletins/bulletin.h"
#include "bulletins/rip_bulletin.h"
#include "check/alignment.h"
#include "check/encoding.h"
#include "check/value_findings.h"
#include "check/words.h"

namespace quorveld {
namespace {

constexpr std::string_view kHowToSave =
    "plain text, code page 437 or ASCII, with DOS or Unix line ends";

// A cause found first: the values from `position` on, up to the next
// cause, are its to explain.
struct Cause {
  std::size_t finding;  // its index in the list
  int position;
};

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
    if (start.piece > 1) {
      causes.push_back({found.list().size(), first});
      found.warn(first, start.line,
                 "line " + std::to_string(start.line) +
                     " is a comment of 256 characters or more; a run reads it in pieces of 256 "
                     "and takes the pieces after the first as " +
                     span + ", which shifts every value after them",
                 "break the comment into lines of fewer than 256 characters",
                 FindingKind::kLongLine);
    } else if (last > first) {
      causes.push_back({found.list().size(), first});
      found.warn(first, start.line,
                 "line " + std::to_string(start.line) +
                     " has 256 characters or more; a run reads it in pieces of 256 that fill " +
                     span + ", which shifts every value after them",
                 "shorten the line to fewer than 256 characters", FindingKind::kLongLine);
    }
    first = last + 1;
  }
}

// Whether the byte-order mark turned the comment on line 1 into value 0.
bool mark_hides_a_comment(const ConfigFacts& facts) {
  const ConfigSources& sources = facts.sources;
  return facts.bytes.starts_with_byte_order_mark && sources.taken > 0 &&
         sources.values[0].line == 1 &&
         sources.values[0].as_read.substr(kByteOrderMark.size()).starts_with(";");
}

// The file ends before the 44th value: from where on a value line may be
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
  finding.problem = "the file ends after " + std::to_string(sources.taken) + " values; " +
                    (sources.taken + 1 == kConfigValueCount
                         ? std::string("value 43 stays")
                         : "values " + std::to_string(sources.taken) + " to 43 stay") +
                    " empty or 0";
  finding.fix = "add the missing value lines (README's table lists all 44)";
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
                   " never read: a run stops after the 44th value",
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
    consequence = "a run takes its pieces of 256 characters as " +
                  std::to_string(facts.sources.taken) + " values, none of them as meant";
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

// A few words of a text for a sentence: long ones are cut.
std::string short_quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) {
    return quoted_visible(text);
  }
  return quoted_visible(text.substr(0, kShown)) + "...";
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
        "the log " + quoted_visible(path) + " does not open: " + visible(log.opened.reason()),
        "give the path of Alexi/Mail's log", FindingKind::kLog,
        "the log " + short_quoted(path) + " does not open");
    return;
  }
  if (!log.read.ok()) {
    found.fail(
        kLogPathValue, line, "the log cannot be read to its end: " + visible(log.read.reason()),
        "check the disk and the file", FindingKind::kLog, "the log cannot be read to its end");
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

// The period row stands between the inner frame's sides without being
// centred: a period of another length than a full one moves the right side.
void judge_period(FindingList& found, const CheckFacts& facts) {
  const LogFacts& log = facts.log;
  if (log.switched_off || !log.opened.ok() || !log.read.ok() ||
      !(is_on(facts.bulletins[0]) || is_on(facts.bulletins[1]))) {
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
    int line = facts.config.sources.values[static_cast<std::size_t>(bulletin.value)].line;
    any_on = any_on || is_on(bulletin);
    if (bulletin.outcome == BulletinOutcome::kFails) {
      found.fail(bulletin.value, line,
                 "the " + std::string(bulletin.name) + " bulletin " +
                     quoted_visible(bulletin.path) +
                     " would fail to open: " + visible(bulletin.reason),
                 fix_for(bulletin.trouble), FindingKind::kBulletin,
                 "the " + std::string(bulletin.name) + " bulletin " + short_quoted(bulletin.path) +
                     " would not open");
    }
  }
  if (!any_on) {
    found.fail(kAnsiPathValue, facts.config.sources.values[kAnsiPathValue].line,
               "every bulletin is switched off (values 3 to 5 are NONE), so a run writes nothing",
               "give the path of at least one bulletin", FindingKind::kNoBulletin,
               "every bulletin is switched off");
  }
}

// A bottom text is followed in the RIP bulletin by the command that ends
// the scene, which clears the caller's screen.
void judge_rip_bottom_text(FindingList& found, const CheckFacts& facts) {
  const Config& config = facts.config.loaded.config;
  if (!is_on(facts.bulletins[2]) || config.bottom_text == kNone ||
      facts.config.sources.taken <= kBottomTextValue) {
    return;
  }
  found.warn(kBottomTextValue, facts.config.sources.values[kBottomTextValue].line,
             "with a bottom text the RIP bulletin ends with " + quoted_visible(kRipSceneEnd) +
                 ", which clears the caller's screen: RIP callers see the bulletin vanish as "
                 "soon as it is drawn, unless the bottom text makes the board pause",
             "write NONE, or make the bottom text a command that pauses the board",
             FindingKind::kRipBottomText);
}

// ---- The explanation of the value lines ----

std::vector<AlignedLine> aligned_lines(const ConfigFacts& facts) {
  std::vector<AlignedLine> lines;
  bool hidden_comment = mark_hides_a_comment(facts);
  for (std::size_t k = 0; k < facts.value_lines.size(); ++k) {
    const ValueSource& source = facts.value_lines[k];
    std::string_view text = source.as_read;
    if (k == 0 && facts.bytes.starts_with_byte_order_mark && text.starts_with(kByteOrderMark)) {
      text.remove_prefix(kByteOrderMark.size());
    }
    lines.push_back({text, source.piece > 1 || (k == 0 && hidden_comment)});
  }
  return lines;
}

// "a foreground colour code", "an attribute", "a path".
std::string kind_with_article(int position) {
  ValueKind kind = kConfigPositions[static_cast<std::size_t>(position)].kind;
  return (kind == ValueKind::kAttribute ? "an " : "a ") + std::string(kind_name(kind));
}

// "the foreground colour code of the outer frame, top and left edges (30 to
// 37)", "the path of the ANSI bulletin (or NONE)".
std::string what_belongs(int position) {
  const ConfigPosition& at = kConfigPositions[static_cast<std::size_t>(position)];
  switch (at.kind) {
    case ValueKind::kTitle:
      return std::string(at.meaning);
    case ValueKind::kPath:
      return "the path of " + std::string(at.meaning) + " (or NONE)";
    case ValueKind::kText:
      return "the " + std::string(at.meaning) + " (or NONE)";
    case ValueKind::kAttribute:
      return "the attribute of the " + std::string(at.meaning) + " (0 or 1)";
    case ValueKind::kForegroundCode:
      return "the foreground colour code of the " + std::string(at.meaning) + " (30 to 37)";
    case ValueKind::kBackgroundCode:
      return "the background colour code of the " + std::string(at.meaning) + " (40 to 47)";
  }
  return "";
}

// A value as a sentence shows it: a number as it stands, else quoted.
std::string shown_text(std::string_view text) {
  bool number = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  return number ? std::string(text) : short_quoted(text);
}

std::string values_span(int first, int last) {
  return first == last ? "value " + std::to_string(first)
                       : "values " + std::to_string(first) + " to " + std::to_string(last);
}

class Explainer {
 public:
  Explainer(const ConfigFacts& facts, const std::vector<AlignedLine>& lines,
            const Alignment& alignment)
      : facts_(facts), lines_(lines), alignment_(alignment) {}

  int line_of(int index) const {
    return index < static_cast<int>(facts_.value_lines.size())
               ? facts_.value_lines[static_cast<std::size_t>(index)].line
               : facts_.lines + 1;
  }

  // The place a line is meant for under the explanation, or kNoLine.
  int meant_place(int index) const {
    for (int position = 0; position < kConfigValueCount; ++position) {
      if (alignment_.meant[static_cast<std::size_t>(position)] == index) {
        return position;
      }
    }
    return kNoLine;
  }

  Finding missing(const Edit& edit) const {
    Finding finding;
    finding.kind = FindingKind::kMissingLine;
    int first = edit.position - (edit.line - edit.first_line);
    int last = edit.position + (edit.last_line - edit.line);
    if (edit.first_line == edit.last_line) {
      finding.line = line_of(edit.line);
      std::string_view text = lines_[static_cast<std::size_t>(edit.line)].text;
      int place = meant_place(edit.line);
      std::string holds = shown_text(text);
      if (place != kNoLine && fits(kConfigPositions[static_cast<std::size_t>(place)].kind, text)) {
        holds += ", " + kind_with_article(place) + ",";
      }
      finding.problem = "a value line seems to be missing just before this line: it holds " +
                        holds + " where value " + std::to_string(edit.position) + ", " +
                        kind_with_article(edit.position) + ", belongs";
      finding.fix = "put back value " + std::to_string(edit.position) + ", " +
                    what_belongs(edit.position) + ", just before line " +
                    std::to_string(finding.line);
      return finding;
    }
    finding.line = edit.first_line > 0 ? line_of(edit.first_line - 1) + 1 : 1;
    finding.last_line = line_of(edit.last_line);
    finding.problem =
        "a value line seems to be missing here: the lines fit as well with any "
        "one of " +
        values_span(first, last) + " left out";
    finding.fix = "put back the one of " + values_span(first, last) +
                  " that is missing (README's table lists them in order)";
    return finding;
  }

  Finding extra(const Edit& edit) const {
    Finding finding;
    finding.kind = FindingKind::kExtraLine;
    finding.line = line_of(edit.first_line);
    if (edit.first_line != edit.last_line) {
      finding.last_line = line_of(edit.last_line);
      std::string span =
          "lines " + std::to_string(finding.line) + " to " + std::to_string(finding.last_line);
      finding.problem = "one of " + span +
                        " seems to be a value line too many: they fit as well with any one of "
                        "them left out";
      finding.fix = "remove the line too many among " + span;
      return finding;
    }
    std::string line = "line " + std::to_string(finding.line);
    std::string taken_as =
        edit.line < kConfigValueCount
            ? "value " + std::to_string(edit.line) + ", " + kind_with_article(edit.line)
            : std::string("a value line after the 44th, which it never reads");
    std::string_view text = lines_[static_cast<std::size_t>(edit.line)].text;
    switch (edit.look) {
      case LineLook::kEmpty:
        finding.problem = "an empty line too many: a run takes it as " + taken_as;
        finding.fix = "remove " + line;
        break;
      case LineLook::kComment:
        finding.problem =
            "the line reads like a comment that lost its \";\": a run takes it as " + taken_as;
        finding.fix = "put \";\" back at the start of " + line;
        break;
      case LineLook::kRepeat:
        finding.problem =
            "the line repeats the value line before it: a run takes the repeat as " + taken_as;
        finding.fix = "remove " + line;
        break;
      case LineLook::kOther:
        finding.problem = "a value line too many: a run takes " + shown_text(text) + " as " +
                          taken_as + ", though the lines after it fit one place earlier";
        finding.fix = "remove " + line + ", or put \";\" at its start if it is a comment";
        break;
    }
    return finding;
  }

 private:
  const ConfigFacts& facts_;
  const std::vector<AlignedLine>& lines_;
  const Alignment& alignment_;
};

void explain_values(FindingList& found, const ConfigFacts& facts, const Alignment& alignment,
                    const std::vector<AlignedLine>& lines, std::vector<Cause>& causes) {
  Explainer explainer(facts, lines, alignment);
  for (const Edit& edit : alignment.edits) {
    causes.push_back({found.list().size(), std::min(edit.first_line, kConfigValueCount - 1)});
    found.add(edit.kind == EditKind::kMissing ? explainer.missing(edit) : explainer.extra(edit));
  }
}

// The values that a run reads from another line than the one meant for
// them.
struct Shift {
  std::array<bool, kConfigValueCount> off{};
  bool any(int first, int last) const {
    for (int position = first; position <= last; ++position) {
      if (off[static_cast<std::size_t>(position)]) {
        return true;
      }
    }
    return false;
  }
};

// Whether a finding about the run's reading is one that a cause explains.
bool explained(const Finding& finding, const Shift& shift) {
  switch (finding.kind) {
    case FindingKind::kLog:
    case FindingKind::kBulletin:
    case FindingKind::kRipBottomText:
    case FindingKind::kPeriodWidth:
      return finding.value >= 0 && shift.off[static_cast<std::size_t>(finding.value)];
    case FindingKind::kNoBulletin:
      return shift.any(kAnsiPathValue, kRipPathValue);
    default:
      return false;
  }
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    text += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k];
  }
  return text;
}

// What a run does with the values of `first` to `last` that are off.
std::vector<std::string> effects(const ConfigFacts& facts, const Shift& shift, int first,
                                 int last) {
  const Config& config = facts.loaded.config;
  std::vector<std::string> found;
  auto off = [&](int position) {
    return position >= first && position <= last && position < facts.sources.taken &&
           shift.off[static_cast<std::size_t>(position)];
  };
  if (off(kTopTextValue) && config.top_text != kNone) {
    found.push_back("show " + short_quoted(config.top_text) + " above every bulletin");
  }
  if (off(kBottomTextValue) && config.bottom_text != kNone) {
    found.push_back("show " + short_quoted(config.bottom_text) + " below every bulletin");
  }
  constexpr std::string_view kNames[] = {"ANSI", "ASCII", "RIP"};
  for (int position = kAnsiPathValue; position <= kRipPathValue; ++position) {
    const std::string& path = config.*kConfigPositions[static_cast<std::size_t>(position)].text;
    std::string name(kNames[position - kAnsiPathValue]);
    if (off(position)) {
      found.push_back(path == kNone ? "switch the " + name + " bulletin off"
                                    : "write the " + name + " bulletin to " + short_quoted(path));
    }
  }
  if (off(kLogPathValue)) {
    found.push_back("read the log from " + short_quoted(config.log_path));
  }
  for (int position = kTitle1Value; position <= kTitle2Value; ++position) {
    if (off(position)) {
      found.push_back(
          "show " +
          short_quoted(config.*kConfigPositions[static_cast<std::size_t>(position)].text) +
          " as title line " + std::to_string(position + 1));
    }
  }
  for (int position = kFirstColourValue; position < kTopTextValue; ++position) {
    if (off(position)) {
      found.push_back("paint the bulletins in other colours than meant");
      break;
    }
  }
  if (found.size() > 3) {
    found.resize(3);
  }
  return found;
}

std::string places(int offset) {
  constexpr std::string_view kWords[] = {"", "one place", "two places", "three places"};
  offset = offset < 0 ? -offset : offset;
  return offset < 4 ? std::string(kWords[offset]) : std::to_string(offset) + " places";
}

// The line under a cause: which values are off, and what a run would do.
std::string consequence_of(const ConfigFacts& facts, const Alignment& alignment, const Shift& shift,
                           int first, int last, const std::string& failure) {
  int from = -1;
  int to = -1;
  int offset = 0;
  bool even = true;
  for (int position = first; position <= last && position < facts.sources.taken; ++position) {
    if (!shift.off[static_cast<std::size_t>(position)]) {
      continue;
    }
    from = from < 0 ? position : from;
    to = position;
    int meant = alignment.meant[static_cast<std::size_t>(position)];
    int here = meant == kNoLine ? 0 : meant - position;
    even = even && (offset == 0 || here == offset || here == 0);
    offset = offset == 0 ? here : offset;
  }
  std::vector<std::string> parts;
  if (from >= 0) {
    parts.push_back(values_span(from, to) + (from == to ? " is " : " are each ") +
                    (even && offset != 0 ? places(offset) + " off" : "out of place"));
  }
  if (last == kConfigValueCount - 1 && facts.sources.taken < kConfigValueCount &&
      alignment.complete()) {
    parts.push_back(values_span(facts.sources.taken, kConfigValueCount - 1) +
                    (facts.sources.taken + 1 == kConfigValueCount ? " stays" : " stay") + " empty");
  }
  std::string text = joined(parts);
  if (!failure.empty()) {
    return text + (text.empty() ? "" : "; ") + "a run would fail: " + failure;
  }
  std::vector<std::string> done = effects(facts, shift, first, last);
  if (!done.empty()) {
    text += (text.empty() ? "" : "; ") + std::string("a run would ") + joined(done);
  }
  return text;
}

Shift shift_of(const Alignment& alignment, int taken) {
  Shift shift;
  for (int position = 0; position < taken; ++position) {
    shift.off[static_cast<std::size_t>(position)] = !alignment.in_place(position);
  }
  return shift;
}

// Drops the findings that the causes explain, hands each error to the
// cause of its value, and writes each cause's consequence.
void settle_causes(FindingList& found, const ConfigFacts& facts, const Alignment& alignment,
                   const Shift& shift, std::vector<Cause> causes, bool explain_all) {
  if (causes.empty()) {
    return;
  }
  std::stable_sort(causes.begin(), causes.end(),
                   [](const Cause& a, const Cause& b) { return a.position < b.position; });
  std::vector<Finding>& list = found.list();
  auto cause_of = [&](int value) -> std::size_t {
    std::size_t chosen = 0;
    for (std::size_t k = 0; k < causes.size(); ++k) {
      chosen = causes[k].position <= value ? k : chosen;
    }
    return chosen;
  };
  std::vector<std::string> failures(causes.size());
  std::vector<bool> drop(list.size(), false);
  for (std::size_t k = 0; k < list.size(); ++k) {
    const Finding& finding = list[k];
    bool is_cause = std::any_of(causes.begin(), causes.end(),
                                [&](const Cause& cause) { return cause.finding == k; });
    bool gone = explain_all ? !is_cause && finding.kind != FindingKind::kConfigFile
                            : explained(finding, shift);
    if (!gone) {
      continue;
    }
    drop[k] = true;
    std::size_t cause = cause_of(std::max(finding.value, 0));
    if (finding.severity == Severity::kError && failures[cause].empty()) {
      failures[cause] = finding.failure;
    }
  }
  for (std::size_t k = 0; k < causes.size(); ++k) {
    Finding& cause = list[causes[k].finding];
    int first = causes[k].position;
    int last = k + 1 < causes.size() ? causes[k + 1].position - 1 : kConfigValueCount - 1;
    if (!failures[k].empty()) {
      cause.severity = Severity::kError;
    }
    if (explain_all) {
      cause.consequence +=
          failures[k].empty() ? "" : "; it would fail on the paths it reads from the file";
    } else {
      cause.consequence = consequence_of(facts, alignment, shift, first, last, failures[k]);
    }
  }
  std::vector<Finding> kept;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!drop[k]) {
      kept.push_back(std::move(list[k]));
    }
  }
  list = std::move(kept);
}

// Judges every value a run reads in its place; a line that the explanation
// means for another place is judged for that place.
void judge_values(FindingList& found, const ConfigFacts& facts, const Alignment& alignment,
                  const std::vector<AlignedLine>& lines) {
  for (int position = 0; position < kConfigValueCount; ++position) {
    int meant = alignment.meant[static_cast<std::size_t>(position)];
    if (position < facts.sources.taken && meant == position) {
      judge_value(found, facts, position);
    } else if (meant != kNoLine && !fits(kConfigPositions[static_cast<std::size_t>(position)].kind,
                                         lines[static_cast<std::size_t>(meant)].text)) {
      judge_value_text(found, position, facts.value_lines[static_cast<std::size_t>(meant)].line,
                       lines[static_cast<std::size_t>(meant)].text);
    }
  }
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
                   visible(config.status.reason()),
               opened ? "check the disk and the file"
                      : "give its path, or run in the folder that holds QUORVELD.CFG",
               FindingKind::kConfigFile);
    return found.take();
  }
  std::vector<Cause> causes;
  if (judge_encoding(found, config, causes)) {
    judge_log(found, facts);
    judge_bulletins(found, facts);
    settle_causes(found, config, Alignment{}, Shift{}, causes, true);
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
  settle_causes(found, config, alignment, shift_of(alignment, config.sources.taken), causes, false);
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
