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

// `colour` adds terminal colour sequences to the headings and severities.
std::string render_report(const CheckFacts& facts, const std::vector<Finding>& findings,
                          bool colour);

}  // namespace quorveld
