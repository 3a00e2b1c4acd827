// `quorveld --preview DIR [CONFIG]`: the three bulletins as pictures and a
// page that shows them, written into DIR, the bulletins themselves untouched.
//
// The preview needs libansilove and libgd, which bring some fifty shared
// libraries with them; loading those would make every nightly run several
// times slower. So the preview is a program of its own, quorveld-preview,
// built beside quorveld where both libraries are found, and quorveld hands
// --preview over to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorveld {

inline constexpr std::string_view kPreviewOption = "--preview";
inline constexpr std::string_view kPreviewProgram = "quorveld-preview";

// Hands the command line's arguments (without the program's name; the first
// is kPreviewOption) to the preview program, whose exit code becomes this
// process's: 0 when the pictures and the page are written, 1 on a failure.
// Returns only when that program cannot be started: 2 when this build has
// none, 1 when it is there but does not start.
int launch_preview(const std::vector<std::string>& arguments);

}  // namespace quorveld
