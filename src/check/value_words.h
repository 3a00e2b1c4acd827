// How the findings of a value out of its place name that value and what
// belongs there.
#pragma once

#include <string>
#include <string_view>

namespace quorveld {

// "a foreground colour code", "an attribute", "a path": the kind of value
// `position`.
std::string kind_with_article(int position);

// "the foreground colour code of the outer frame, top and left edges (30 to
// 37)", "the path of the ANSI bulletin (or NONE)".
std::string what_belongs(int position);

// A value as a sentence shows it: a number as it stands, else quoted.
std::string shown_text(std::string_view text);

}  // namespace quorveld
