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

}  // namespace quorveld::testing_support
