// `quorveld --preview DIR [CONFIG]`: the three bulletins as pictures and a
// page that shows them, written into DIR, the bulletins themselves untouched.
// Builds without libansilove and libgd have no preview; there the command
// says so and returns 2.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorveld {

inline constexpr std::string_view kPreviewOption = "--preview";

// Runs the preview on the command line's arguments (without the program's
// name; the first is kPreviewOption) and returns the exit code: 0 when the
// pictures and the page are written, 1 on a failure, 2 when this build has
// no preview.
int run_preview_command(const std::vector<std::string>& arguments);

}  // namespace quorveld
