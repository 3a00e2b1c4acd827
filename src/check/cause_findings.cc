#include "check/cause_findings.h"

#include <algorithm>

#include "bulletins/bulletin_list.h"
#include "bulletins/centred_fields.h"
#include "check/value_findings.h"
#include "check/words.h"
#include "input/config_reader.h"

namespace quorveld {
namespace {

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
  return number ? std::string(text) : short_quoted_visible(text);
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

  Finding missing(const Edit& edit) const {
    Finding finding;
    finding.kind = FindingKind::kMissingLine;
    std::string lines =
        edit.count == 1 ? "a value line seems" : std::to_string(edit.count) + " value lines seem";
    int first = edit.position - (edit.line - edit.first_line);
    int last = edit.position + (edit.last_line - edit.line) + edit.count - 1;
    if (edit.first_line == edit.last_line) {
      finding.line = line_of(edit.line);
      std::string_view text = lines_[static_cast<std::size_t>(edit.line)].text;
      int place = alignment_.place_of(edit.line);
      std::string holds = shown_text(text);
      if (place != kNoLine && fits(kConfigPositions[static_cast<std::size_t>(place)].kind, text)) {
        holds += ", " + kind_with_article(place) + ",";
      }
      int belongs = edit.position + edit.count - 1;
      finding.problem = lines + " to be missing just before this line: it holds " + holds +
                        " where " +
                        (edit.count == 1 ? "value " + std::to_string(edit.position) + ", " +
                                               kind_with_article(edit.position) + ", belongs"
                                         : values_span(edit.position, belongs) + " belong");
      finding.fix = "put back " +
                    (edit.count == 1 ? "value " + std::to_string(edit.position) + ", " +
                                           what_belongs(edit.position)
                                     : values_span(edit.position, belongs) + " (" +
                                           std::string(kValueList) + " lists them)") +
                    ", just before line " + std::to_string(finding.line);
      return finding;
    }
    finding.line = edit.first_line > 0 ? line_of(edit.first_line - 1) + 1 : 1;
    finding.last_line = line_of(edit.last_line);
    finding.problem = lines + " to be missing here: the lines fit as well with " +
                      (edit.count == 1 ? "any one" : "any " + std::to_string(edit.count)) + " of " +
                      values_span(first, last) + " left out";
    finding.fix = "put back the missing " + (edit.count == 1 ? "one" : std::string("ones")) +
                  " of " + values_span(first, last) + " (" + std::string(kValueList) +
                  " lists them in order)";
    return finding;
  }

  Finding swapped(const Edit& edit) const {
    Finding finding;
    finding.kind = FindingKind::kSwappedLines;
    finding.value = std::min(edit.line, kConfigValueCount - 1);
    finding.line = line_of(edit.line);
    int second = line_of(edit.line + 1);
    std::string first_text = shown_text(lines_[static_cast<std::size_t>(edit.line)].text);
    std::string second_text = shown_text(lines_[static_cast<std::size_t>(edit.line + 1)].text);
    std::string lines = "lines " + std::to_string(finding.line) + " and " + std::to_string(second);
    finding.problem = lines + " look swapped: " + first_text + " stands where value " +
                      std::to_string(edit.position) + ", " + kind_with_article(edit.position) +
                      ", belongs, and " + second_text + " where value " +
                      std::to_string(edit.position + 1) + ", " +
                      kind_with_article(edit.position + 1) + ", belongs";
    finding.fix = "put " + second_text + " back on line " + std::to_string(finding.line) + " and " +
                  first_text + " on line " + std::to_string(second);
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
            : "a value line after the " + ordinal(kConfigValueCount) + ", which it never reads";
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

// The values that a run reads from another line than the one meant for
// them.
struct Shift {
  std::array<bool, kConfigValueCount> off{};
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
      return std::ranges::any_of(kBulletins, [&shift](const BulletinKind& bulletin) {
        return shift.off[static_cast<std::size_t>(bulletin.path_value)];
      });
    default:
      return false;
  }
}

// The bulletins that come out otherwise than meant when values `first` and
// `first` + 1 trade places, as their bytes show: "the ANSI bulletin", "the
// ANSI and RIP bulletins", or empty. The colours alone tell them apart, so
// the log's totals play no part.
std::string bulletins_changed_by_swap(const ConfigFacts& facts, int first) {
  const Config& config = facts.loaded.config;
  Config meant = config;
  for (int k = 0; k < 2; ++k) {
    store_config_value(meant, kConfigPositions[static_cast<std::size_t>(first + k)],
                       facts.sources.values[static_cast<std::size_t>(first + 1 - k)].as_read);
  }
  const LogStats stats;
  std::vector<std::string> changed;
  for (const BulletinKind& bulletin : kBulletins) {
    if (bulletin.path_in(config) == kNone) {
      continue;
    }
    if (bulletin.write(config, stats, centre_fields(config, stats)) !=
        bulletin.write(meant, stats, centre_fields(meant, stats))) {
      changed.push_back(std::string(bulletin.name));
    }
  }
  if (changed.empty()) {
    return "";
  }
  return "the " + joined(changed) + (changed.size() == 1 ? " bulletin" : " bulletins");
}

// What a run does with the values of `first` to `last` that are off.
// `painted` names the bulletins whose colours that changes.
std::vector<std::string> effects(const ConfigFacts& facts, const Shift& shift, int first, int last,
                                 const std::string& painted) {
  const Config& config = facts.loaded.config;
  std::vector<std::string> found;
  auto off = [&](int position) {
    return position >= first && position <= last && position < facts.sources.taken &&
           shift.off[static_cast<std::size_t>(position)];
  };
  if (off(kTopTextValue) && config.top_text != kNone) {
    found.push_back("show " + short_quoted_visible(config.top_text) + " above every bulletin");
  }
  if (off(kBottomTextValue) && config.bottom_text != kNone) {
    found.push_back("show " + short_quoted_visible(config.bottom_text) + " below every bulletin");
  }
  for (const BulletinKind& bulletin : kBulletins) {
    const std::string& path = bulletin.path_in(config);
    std::string name(bulletin.name);
    if (off(bulletin.path_value)) {
      found.push_back(path == kNone
                          ? "switch the " + name + " bulletin off"
                          : "write the " + name + " bulletin to " + short_quoted_visible(path));
    }
  }
  if (off(kLogPathValue)) {
    found.push_back("read the log from " + short_quoted_visible(config.log_path));
  }
  for (int position = kTitle1Value; position <= kTitle2Value; ++position) {
    if (off(position)) {
      found.push_back(
          "show " +
          short_quoted_visible(config.*kConfigPositions[static_cast<std::size_t>(position)].text) +
          " as title line " + std::to_string(position + 1));
    }
  }
  for (int position = kFirstColourValue; position < kTopTextValue; ++position) {
    if (off(position) && !painted.empty()) {
      found.push_back("paint " + painted + " in other colours than meant");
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

// The line under two swapped lines: what a run does with the two values.
std::string swap_consequence(const ConfigFacts& facts, const Shift& shift, const Finding& cause,
                             const std::string& failure) {
  int first = cause.value;
  std::string text =
      "values " + std::to_string(first) + " and " + std::to_string(first + 1) + " trade places";
  if (!failure.empty()) {
    return text + "; a run would fail: " + failure;
  }
  std::vector<std::string> done =
      effects(facts, shift, first, first + 1, bulletins_changed_by_swap(facts, first));
  return done.empty() ? text : text + "; a run would " + joined(done);
}

// The line under a cause: which values are off, and what a run would do.
std::string consequence_of(const ConfigFacts& facts, const Alignment& alignment, const Shift& shift,
                           const Finding& cause, int first, int last, const std::string& failure) {
  // Two lines both of which a run reads trade their values; after a line
  // missing above, the second may be past the last value a run reads.
  if (cause.kind == FindingKind::kSwappedLines && cause.value + 1 < facts.sources.taken) {
    return swap_consequence(facts, shift, cause, failure);
  }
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
    int place = alignment.place_of(position);
    int here = place == kNoLine ? 0 : place - position;
    even = even && (offset == 0 || here == offset || here == 0);
    offset = offset == 0 ? here : offset;
  }
  // Where the edit may stand in a span of lines, the values from the start of
  // the span may be off too; the effects named are those of the latest place.
  bool span = cause.last_line > 0 &&
              (cause.kind == FindingKind::kMissingLine || cause.kind == FindingKind::kExtraLine);
  from = span && from >= 0 ? first : from;
  std::vector<std::string> parts;
  if (from >= 0) {
    parts.push_back(values_span(from, to) + (from == to ? " is " : " are each ") +
                    (even && offset != 0 ? places(offset) + " off" : "out of place") +
                    (!span                                     ? ""
                     : cause.kind == FindingKind::kMissingLine ? " from the missing line on"
                                                               : " after the line too many"));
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
  // The values the explanation itself puts off their places: a span's
  // start may be off too, but the effects named are those of the latest
  // place the edit may stand at, which is the explanation's.
  Shift exact;
  for (int position = 0; position < facts.sources.taken; ++position) {
    exact.off[static_cast<std::size_t>(position)] = !alignment.in_place(position);
  }
  std::vector<std::string> done = effects(facts, exact, first, last, "the bulletins");
  if (!done.empty()) {
    text += (text.empty() ? "" : "; ") + std::string("a run would ") + joined(done);
  }
  return text;
}

// The values off their places, those of the explanation and those that are
// off if an edit that may stand in a span of lines stands at its start.
Shift shift_of(const Alignment& alignment, int taken) {
  Shift shift;
  for (int position = 0; position < taken; ++position) {
    shift.off[static_cast<std::size_t>(position)] = !alignment.in_place(position);
  }
  for (const Edit& edit : alignment.edits) {
    for (int position = edit.first_line; position < std::min(edit.line, taken); ++position) {
      shift.off[static_cast<std::size_t>(position)] = true;
    }
  }
  return shift;
}

}  // namespace

std::vector<AlignedLine> aligned_lines(const ConfigFacts& facts, bool tabs_accounted_for) {
  std::vector<AlignedLine> lines;
  for (const ValueSource& source : facts.value_lines) {
    std::string_view text = source.as_read;
    while (tabs_accounted_for && text.ends_with('\t')) {
      text.remove_suffix(1);
    }
    lines.push_back({text, source.piece > 1});
  }
  return lines;
}

void explain_values(FindingList& found, const ConfigFacts& facts, const Alignment& alignment,
                    const std::vector<AlignedLine>& lines, std::vector<Cause>& causes) {
  Explainer explainer(facts, lines, alignment);
  for (const Edit& edit : alignment.edits) {
    causes.push_back({found.list().size(), std::min(edit.first_line, kConfigValueCount - 1)});
    found.add(edit.kind == EditKind::kMissing ? explainer.missing(edit)
              : edit.kind == EditKind::kExtra ? explainer.extra(edit)
                                              : explainer.swapped(edit));
  }
}

void settle_causes(FindingList& found, const ConfigFacts& facts, const Alignment* alignment,
                   std::vector<Cause> causes) {
  if (causes.empty()) {
    return;
  }
  bool explain_all = alignment == nullptr;
  Shift shift = explain_all ? Shift{} : shift_of(*alignment, facts.sources.taken);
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
      cause.consequence = consequence_of(facts, *alignment, shift, cause, first, last, failures[k]);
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

void judge_values(FindingList& found, const ConfigFacts& facts, const Alignment& alignment,
                  const std::vector<AlignedLine>& lines, const Environment& environment) {
  for (int position = 0; position < kConfigValueCount; ++position) {
    int meant = alignment.meant[static_cast<std::size_t>(position)];
    if (meant == kNoLine) {
      continue;
    }
    std::string_view text = lines[static_cast<std::size_t>(meant)].text;
    int line = facts.value_lines[static_cast<std::size_t>(meant)].line;
    if (position < facts.sources.taken && meant == position) {
      judge_value(found, position, line, text, &facts.loaded.config, environment);
    } else if (!fits(kConfigPositions[static_cast<std::size_t>(position)].kind, text)) {
      judge_value(found, position, line, text, nullptr, environment);
    }
  }
}

}  // namespace quorveld
