// The findings of one value of the configuration, by its kind: a title, a
// path, a text, or a colour value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "check/findings.h"
#include "input/config.h"

namespace quorveld {

// Judges `text`, which line `line` of the file holds, as value `value`. With
// `config`, the configuration a run reads, where the text is the very value
// a run takes there, a finding can say what the bulletins make of it.
void judge_value(FindingList& found, int value, int line, std::string_view text,
                 const Config* config);

// A path written so that it names another file than meant: a comment after
// it, quotes around it, a Windows path where "\" separates no folders,
// blanks at its ends.
struct PathMistake {
  std::string problem;  // "the path ends with a comment (...), which ..."
  std::string fix;
  // Whether a run takes the whole value as one file's name, which is then
  // worth showing.
  bool names_another_file = false;
};

std::optional<PathMistake> path_mistake(std::string_view path);

}  // namespace quorveld
