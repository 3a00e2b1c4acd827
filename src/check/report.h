// The report of `quorveld --check`: every value with its place and meaning,
// what a run would read from the log and do with each bulletin, and the
// findings, at most 80 columns wide but for long values and findings (one
// line each, so that a batch log can be searched for them).
#pragma once

#include <string>
#include <vector>

#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

// `colour` adds terminal colour sequences to the headings and severities.
std::string render_report(const CheckFacts& facts, const std::vector<Finding>& findings,
                          bool colour);

}  // namespace quorveld
