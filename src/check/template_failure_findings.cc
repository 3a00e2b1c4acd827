/*
 * Turns the facts gathered about templates and extra bulletins into errors. Unreadable templates
 * come first, in the order of the facts, and then the extra bulletins.
 */
#include "check/template_failure_findings.h"

#include <string>

#include "check/words.h"

namespace quorveld {
namespace {

// The value indexes the sources directly, with no range check, so it must be the number of a value
// that the sources hold.
int line_of(const CheckFacts& facts, int value) {
  return facts.config.sources.values[static_cast<std::size_t>(value)].line;
}

}  // namespace

void judge_template_failures(FindingList& found, const CheckFacts& facts) {
  for (const TemplateFacts& read : facts.templates) {
    if (!read.status.ok()) {
      found.fail(read.value, line_of(facts, read.value),
                 "the template " + quoted_escaped(read.path) +
                     " cannot be read: " + escaped_bytes(read.status.reason()),
                 "give the path of a template file, or NONE", FindingKind::kPath,
                 "the template " + short_quoted_visible(read.path) + " cannot be read");
    }
  }
  // An extra bulletin gets at most one error here. The missing template is tested first, so the
  // outcome of opening the bulletin counts only where a template is named.
  for (const ExtraBulletinFacts& extra : facts.extras) {
    const ExtraBulletin& bulletin = extra.bulletin;
    if (bulletin.template_path == kNone) {
      found.fail(bulletin.path_value(), line_of(facts, bulletin.path_value()),
                 bulletin.name() + " " + quoted_escaped(bulletin.path) +
                     " has no template: value " + std::to_string(bulletin.template_value) +
                     " is NONE",
                 "give its template, or NONE for both", FindingKind::kBulletin,
                 bulletin.name() + " has no template");
    } else if (extra.outcome == BulletinOutcome::kFails) {
      found.fail(bulletin.path_value(), line_of(facts, bulletin.path_value()),
                 bulletin.name() + " " + quoted_escaped(bulletin.path) +
                     " would fail to open: " + escaped_bytes(extra.reason),
                 "give a path a run may write", FindingKind::kBulletin,
                 bulletin.name() + " " + short_quoted_visible(bulletin.path) + " would not open");
    }
  }
}

}  // namespace quorveld
