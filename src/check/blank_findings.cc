#include "check/blank_findings.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "bulletins/rip_bulletin.h"
#include "check/words.h"
#include "input/config_positions.h"

namespace quorveld {
namespace {

// The values a run reads that end with a tab, or with `at_start`, that
// start with a blank, by number.
std::vector<int> values_with_blanks(const ConfigFacts& facts, bool at_start) {
  std::vector<int> values;
  for (int value = 0; value < facts.sources.taken; ++value) {
    std::string_view text = facts.sources.values[static_cast<std::size_t>(value)].as_read;
    if (at_start ? !text.empty() && is_blank(text.front()) : text.ends_with('\t')) {
      values.push_back(value);
    }
  }
  return values;
}

// From this many on, the blanks at one end of value lines are one finding.
constexpr std::size_t kManyBlanks = 3;

// What a run makes of the values with blanks: where it writes the
// bulletins, what it shows above and below them.
std::vector<std::string> blank_effects(const CheckFacts& facts, const std::vector<int>& values) {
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

// Blanks at one end of many value lines: one finding for the file, which
// takes over the findings the blanks cause (a log or bulletin that does not
// open, NONE that is no NONE), since the values were judged without them.
// `values` are those of the lines, from values_with_blanks().
void judge_edge(FindingList& found, const CheckFacts& facts, const std::vector<int>& values,
                bool at_start) {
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
  std::string none;  // a NONE with its blanks, which is no NONE
  for (int value : values) {
    const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(value)];
    const std::string& text = sources.values[static_cast<std::size_t>(value)].as_read;
    keeps = keeps || position.text != nullptr;
    if (none.empty() && position.kind != ValueKind::kTitle && position.text != nullptr &&
        without_blanks(text) == kNone) {
      none = quoted_escaped(text);
    }
  }
  Finding finding;
  finding.kind = FindingKind::kBlanks;
  finding.line = sources.values[static_cast<std::size_t>(values.front())].line;
  int last = sources.values[static_cast<std::size_t>(values.back())].line;
  finding.last_line = last > finding.line ? last : 0;
  finding.problem = std::to_string(values.size()) + " value lines " +
                    (at_start ? "start with blanks" : "end with a tab") + ", which a run " +
                    (keeps      ? "keeps as part of each title, path and text"
                     : at_start ? "ignores before a number"
                                : "ignores after a number") +
                    (none.empty() ? "" : ": " + none + " is a path or a text, not NONE");
  finding.fix = at_start ? "remove the blanks at the start of each of these lines"
                         : "remove the tab at the end of each of these lines";
  if (!failure.empty()) {
    finding.severity = Severity::kError;
    finding.failure = failure;
    finding.consequence = "a run would fail: " + failure;
  } else {
    std::vector<std::string> effects = blank_effects(facts, values);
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

BlankEdges blank_edges(const ConfigFacts& facts) {
  BlankEdges edges;
  edges.tabs_after = values_with_blanks(facts, false);
  edges.blanks_before = values_with_blanks(facts, true);
  for (std::vector<int>* values : {&edges.tabs_after, &edges.blanks_before}) {
    if (values->size() < kManyBlanks) {
      values->clear();
    }
  }
  return edges;
}

void judge_blank_edges(FindingList& found, const CheckFacts& facts, const BlankEdges& edges) {
  if (!edges.blanks_before.empty()) {
    judge_edge(found, facts, edges.blanks_before, true);
  }
  if (!edges.tabs_after.empty()) {
    judge_edge(found, facts, edges.tabs_after, false);
  }
}

}  // namespace quorveld
