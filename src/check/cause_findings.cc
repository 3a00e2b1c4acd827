#include "check/cause_findings.h"

#include <algorithm>

#include "bulletins/bulletin_list.h"
#include "bulletins/named_fields.h"
#include "check/kind_findings.h"
#include "check/value_findings.h"
#include "check/words.h"
#include "input/config_reader.h"

namespace quorveld {
namespace {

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
    case FindingKind::kPath:
    case FindingKind::kTemplate:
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
// `first` + 1 trade places, and so on for `pairs` pairs, as their bytes
// show: "the ANSI bulletin", "the ANSI and RIP bulletins", or empty. The
// colours alone tell them apart, so the log's totals play no part.
std::string bulletins_changed_by_swaps(const ConfigFacts& facts, int first, int pairs) {
  const Config& config = facts.loaded.config;
  Config meant = config;
  for (int k = 0; k < 2 * pairs; ++k) {
    int swapped = first + (k % 2 == 0 ? k + 1 : k - 1);
    store_config_value(meant, kConfigPositions[static_cast<std::size_t>(first + k)],
                       facts.sources.values[static_cast<std::size_t>(swapped)].as_read);
  }
  const LogStats stats;
  std::vector<std::string> changed;
  for (const BulletinKind& bulletin : kBulletins) {
    if (bulletin.path_in(config) == kNone) {
      continue;
    }
    if (bulletin.write(named_fields(config, stats)) != bulletin.write(named_fields(meant, stats))) {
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
  for (const ConfigPosition& position : kConfigPositions) {
    if (position.is_colour() && off(position.number) && !painted.empty()) {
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
  // The direction is dropped: -2 and 2 both give "two places". Zero gives an empty text, so the
  // caller tests for it first.
  offset = offset < 0 ? -offset : offset;
  return offset < 4 ? std::string(kWords[offset]) : std::to_string(offset) + " places";
}

// The line under swapped lines, two or `pairs` pairs of them from value
// `first` on: what a run does with their values.
std::string swap_consequence(const ConfigFacts& facts, const Shift& shift, int first, int pairs,
                             const std::string& failure) {
  int last = first + 2 * pairs - 1;
  std::string text = pairs == 1 ? "values " + std::to_string(first) + " and " +
                                      std::to_string(last) + " trade places"
                                : values_span(first, last) + " trade places two by two";
  if (!failure.empty()) {
    return text + "; a run would fail: " + failure;
  }
  std::vector<std::string> done =
      effects(facts, shift, first, last, bulletins_changed_by_swaps(facts, first, pairs));
  return done.empty() ? text : text + "; a run would " + joined(done);
}

// The line under a cause: which values are off, and what a run would do.
std::string consequence_of(const ConfigFacts& facts, const Alignment& alignment, const Shift& shift,
                           const Finding& cause, int first, int last, const std::string& failure) {
  // Two lines both of which a run reads trade their values; after a line
  // missing above, the second may be past the last value a run reads.
  if (cause.kind == FindingKind::kSwappedLines && cause.value + 1 < facts.sources.taken) {
    return swap_consequence(facts, shift, cause.value, 1, failure);
  }
  if (cause.kind == FindingKind::kReversedPairs) {
    auto pairs = std::ranges::find_if(alignment.edits, [first](const Edit& edit) {
      return edit.kind == EditKind::kReversedPairs && edit.line == first;
    });
    if (pairs != alignment.edits.end() && first + 2 * pairs->count <= facts.sources.taken) {
      return swap_consequence(facts, shift, first, pairs->count, failure);
    }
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
  if (last == kConfigValueCount - 1 && facts.sources.taken < kRequiredValueCount &&
      alignment.complete()) {
    parts.push_back(values_span(facts.sources.taken, kRequiredValueCount - 1) +
                    (facts.sources.taken + 1 == kRequiredValueCount ? " stays" : " stay") +
                    " empty");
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
    // Line indexes serve as places here because a run reads value line k as value k. A missing
    // line at 6 that may stand as early as 4 also marks values 4 and 5, which the explanation
    // itself leaves in place.
    for (int position = edit.first_line; position < std::min(edit.line, taken); ++position) {
      shift.off[static_cast<std::size_t>(position)] = true;
    }
  }
  return shift;
}

}  // namespace

std::vector<AlignedLine> aligned_lines(const ConfigFacts& facts, const BlankEdges& edges) {
  std::vector<AlignedLine> lines;
  for (const ValueSource& source : facts.value_lines) {
    std::string_view text = source.as_read;
    while (!edges.tabs_after.empty() && text.ends_with('\t')) {
      text.remove_suffix(1);
    }
    while (!edges.blanks_before.empty() && !text.empty() && is_blank(text.front())) {
      text.remove_prefix(1);
    }
    lines.push_back({text, facts.comments_before[lines.size()], source.piece > 1});
  }
  return lines;
}

void settle_causes(FindingList& found, const ConfigFacts& facts, const Alignment* alignment,
                   std::vector<Cause> causes) {
  if (causes.empty()) {
    return;
  }
  // Without an alignment there is no telling which values are off, so the causes are taken to
  // explain every other finding except those about the configuration file itself.
  bool explain_all = alignment == nullptr;
  Shift shift = explain_all ? Shift{} : shift_of(*alignment, facts.sources.taken);
  // cause_of and the sections below need the causes by position; the stable sort keeps causes at
  // the same position in the order they were found.
  std::stable_sort(causes.begin(), causes.end(),
                   [](const Cause& a, const Cause& b) { return a.position < b.position; });
  std::vector<Finding>& list = found.list();
  // Picks the last cause at or before the value: with causes at 4 and 10, value 7 goes to the
  // first and 12 to the second. A value before them all, such as 2, falls to the first.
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
    // A finding without a value is treated as value 0, which keeps the choice among the causes
    // defined.
    std::size_t cause = cause_of(std::max(finding.value, 0));
    // Of several errors under one cause, the first in the list supplies the failure text.
    if (finding.severity == Severity::kError && failures[cause].empty()) {
      failures[cause] = finding.failure;
    }
  }
  for (std::size_t k = 0; k < causes.size(); ++k) {
    Finding& cause = list[causes[k].finding];
    int first = causes[k].position;
    // A section runs up to the next cause: causes at 4 and 10 cover 4 to 9 and 10 to the last
    // place. Two at the same position leave the earlier one an empty section.
    int last = k + 1 < causes.size() ? causes[k + 1].position - 1 : kConfigValueCount - 1;
    // The cause takes over the severity of the errors dropped for it; otherwise a run that fails
    // would be reported without an error.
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
  // Dropping waits until the consequences are written, because the causes refer to findings by
  // index. After this the recorded indexes no longer hold.
  std::vector<Finding> kept;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!drop[k]) {
      kept.push_back(std::move(list[k]));
    }
  }
  list = std::move(kept);
}

void judge_values(FindingList& found, const ConfigFacts& facts, const Alignment& alignment,
                  const std::vector<AlignedLine>& lines, const Environment& environment,
                  const std::vector<int>& told) {
  for (int position = 0; position < kConfigValueCount; ++position) {
    int meant = alignment.meant[static_cast<std::size_t>(position)];
    if (meant == kNoLine) {
      continue;
    }
    std::string_view text = lines[static_cast<std::size_t>(meant)].text;
    int line = facts.value_lines[static_cast<std::size_t>(meant)].line;
    if (std::ranges::find(told, line) != told.end()) {
      continue;
    }
    if (judge_comment_as_value(found, facts, position, line, text)) {
      continue;
    }
    if (position < facts.sources.taken && meant == position) {
      judge_value(found, position, line, text, &facts.loaded.config, environment);
    } else if (!fits(kConfigPositions[static_cast<std::size_t>(position)].kind, text)) {
      judge_value(found, position, line, text, nullptr, environment);
    }
  }
}

}  // namespace quorveld
