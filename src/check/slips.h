// Whether a word was meant as another, one slip of the hand away.
#pragma once

#include <string_view>

namespace quorveld {

// Whether `typed` is `word` with one slip of the hand, in any letters' case:
// two neighbouring letters swapped, or after the first letter one too many,
// one too few or another in one's place. A slip seldom hits the first letter
// alone, and words such as ONE or DONE are not slips of NONE.
bool one_slip_from(std::string_view typed, std::string_view word);

}  // namespace quorveld
