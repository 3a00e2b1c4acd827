/*
 * Compares two words in upper case by finding where they first differ, then testing for each kind
 * of slip whether the rest agrees again.
 */
#include "check/slips.h"

#include <algorithm>
#include <string>

#include "base/ascii_case.h"

namespace quorveld {

bool one_slip_from(std::string_view typed, std::string_view word) {
  const std::string a = upper_case(typed);
  const std::string b = upper_case(word);
  if (a == b || a.empty() || b.empty()) {
    return false;
  }
  // How far the two agree from the start, and whether what follows the
  // slip agrees again.
  const std::size_t same = static_cast<std::size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
  auto rest_agrees = [&](std::size_t in_typed, std::size_t in_word) {
    return std::string_view(a).substr(std::min(in_typed, a.size())) ==
           std::string_view(b).substr(std::min(in_word, b.size()));
  };
  // NOEN against NONE agrees for two letters, then E and N stand crossed and nothing follows, so
  // it is a swap. A swap may touch the first letter; a replaced letter needs same > 0.
  if (a.size() == b.size()) {
    bool swapped = same + 1 < a.size() && a[same] == b[same + 1] && a[same + 1] == b[same] &&
                   rest_agrees(same + 2, same + 2);
    return swapped || (same > 0 && rest_agrees(same + 1, same + 1));
  }
  if (a.size() == b.size() + 1) {
    return same > 0 && rest_agrees(same + 1, same);
  }
  if (a.size() + 1 == b.size()) {
    return same > 0 && rest_agrees(same, same + 1);
  }
  return false;
}

}  // namespace quorveld
