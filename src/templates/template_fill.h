// Fills a sysop's template: each code (templates/template_codes.h) becomes
// its value, everything else is copied byte for byte, line ends and code
// page 437 included.
//
// - Without a modifier a code gives its value as it is. -L, -R and -C pad it
//   with spaces to the code's width, justified left, right or centred (the
//   odd space on the right); -Z gives a number right-justified with leading
//   zeros, and a text as -R does. A text longer than the width is cut to it;
//   a number is never cut: it is written whole, and the line grows.
// - A bar is as wide as the code: r = 2·w·v/m half cells, rounded to the
//   nearest whole number, halves up, for the day's value v of its total,
//   the width w and m, the largest value of that total among the days the
//   template draws bars of; r div 2 full blocks, a left half block when r is
//   odd, then spaces. A value or a largest of 0 or less draws no block.
// - A code of a day the values lack gives spaces to its width, and nothing
//   without one.
// - Nothing after the first Ctrl-Z is filled. A SAUCE record there (the
//   last 128 bytes, from "SAUCE") is kept, with its file size set to the
//   size of the filled bytes before the Ctrl-Z.
#pragma once

#include <string>
#include <string_view>

#include "bulletins/value_escape.h"
#include "templates/template_values.h"

namespace quorveld {

// The template `bytes` filled with `values`, each value's text written as
// `escape` says (a RIP template's as the RIP bulletin writes its texts);
// linear in the template's size.
std::string fill_template_codes(std::string_view bytes, const TemplateValues& values,
                                ValueEscape escape);

}  // namespace quorveld
