// The bundled example in a test's own folder.
#pragma once

#include <filesystem>

#include "testing/scratch_folder.h"

namespace quorveld::testing_support {

// The example's configuration and log (examples/QUORVELD.CFG, MAIL.LOG),
// without its folders (examples/nightly/).
inline void copy_example(const ScratchFolder& folder) {
  std::filesystem::copy(QUORVELD_EXAMPLES, folder.path());
}

// The environment of a program started on the day of the example's last
// night, 24 December 2026 (at noon, UTC), from which a date such as "2d"
// counts back.
inline constexpr const char* kOnTheExamplesLastDay = "SOURCE_DATE_EPOCH=1798113600";

}  // namespace quorveld::testing_support
