// The report of `quorveld --check`: every value with its place and meaning,
// what a run would read from the log and do with each bulletin, and the
// findings, each line at most 80 columns wide: long values are cut into
// lines and findings wrapped, each indented under its start.
#pragma once

#include <string>
#include <vector>

#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

// A finding in the report's words, before the report wraps them: "warning:
// value 3, line 12: ... Fix: ...."; the line under a cause ("In effect:
// ...."), empty for other findings; and the summary line before the
// findings ("Findings: 1 warning, 0 errors; a run would complete"). The
// preview's page shows the findings in these words too.
std::string finding_text(const Finding& finding);
std::string finding_effect_text(const Finding& finding);
std::string findings_summary(const std::vector<Finding>& findings);

// The report's lines of the values of `table`, each with its number, its
// line, its meaning and the value as read: "(missing)" where the file ends
// before it, or, for a value that may be left out, its default.
std::string values_text(const ConfigSources& sources, const ColourTable& colours,
                        ConfigTable table = kConfigPositions);

// `colour` adds terminal colour sequences to the headings and severities.
std::string render_report(const CheckFacts& facts, const std::vector<Finding>& findings,
                          bool colour);

}  // namespace quorveld
