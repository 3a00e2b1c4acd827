// What a shell or a batch file would expand in a path and a run takes as it
// stands: "~" at the start, variables (%NAME%, and where a shell reads the
// paths, $NAME), a batch file's parameters (%1, %~dp0).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/path_mistakes.h"

namespace quorveld {

// Whether `c` may stand in a variable's name: a letter, a digit or "_".
bool is_name_character(char c);

// What to say of a path that holds what a shell or a batch file would
// expand; with `environment`, where it tells every part, the fix gives the
// path to write.
std::optional<PathMistake> expansion_mistake(std::string_view path, const Environment& environment);

// The variables a batch file or a shell would fill in (%DATE%, and where a
// shell reads the paths, $NAME), each quoted.
std::vector<std::string> variables_in(std::string_view text);

}  // namespace quorveld
