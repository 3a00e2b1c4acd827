// What the codes of a sysop's template are filled with: the run's named
// fields (bulletins/named_fields.h), the very set the built-in bulletins are
// drawn from. The filler takes nothing else, and leaves the colours and
// the top and bottom texts to the built-in bulletins.
#pragma once

#include "bulletins/named_fields.h"

namespace quorveld {

using TemplateValues = NamedFields;
using TemplateDay = NamedDay;

// A template names the days 1 to this, 1 the latest.
inline constexpr int kTemplateDays = 31;

}  // namespace quorveld
