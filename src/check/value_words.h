// How the findings of a value out of its place name that value and what
// belongs there, and the finding of a value commented out.
#pragma once

#include <string>
#include <string_view>

#include "check/findings.h"

namespace quorveld {

// "a foreground colour code", "an attribute", "a path": the kind of value
// `position`.
std::string kind_with_article(int position);

// "the foreground colour code of the outer frame, top and left edges (30 to
// 37)", "the path of the ANSI bulletin (or NONE)".
std::string what_belongs(int position);

// A value as a sentence shows it: a number as it stands, else quoted.
std::string shown_text(std::string_view text);

// Line `line`, `comment`, holds the value missing at `position`, which was
// commented out: how to switch it off, or to keep it.
Finding commented_out(int line, std::string_view comment, int position);

}  // namespace quorveld
