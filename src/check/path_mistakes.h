// The ways of writing a path that make a run take another file than meant:
// a comment after it, quotes around it, a Windows path where "\" separates
// no folders, a name=value setting, what only a shell expands ("~",
// %VARIABLES%), blanks at its ends.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorveld {

// The value of a variable of the environment the check runs in, where it
// is set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

struct PathMistake {
  std::string problem;  // "the path ends with a comment (...), which ..."
  std::string fix;
  // Whether a run takes the whole value as one file's name, which is then
  // worth showing.
  bool names_another_file = false;
};

// With `environment`, where it can tell, the fix of a path that holds what
// a shell would expand gives the path to write.
std::optional<PathMistake> path_mistake(std::string_view path, const Environment& environment);

// Where a comment stands after a value: a ";" after a blank, with the value
// before it, and with `other_files_comments` a "#" or "//" too, as other
// files' comments start (a title may well hold "#1"); npos when there is
// none.
std::size_t comment_after(std::string_view text, bool other_files_comments = false);

// Whether the value, blanks aside, stands between two quotes of one kind.
bool in_quotes(std::string_view text);

// A value written as a setting of an INI file, "ANSI=MAILSTAT.ANS": the
// value after the "=", where the text before it is one name. With `path`,
// also a file's name after a name and ":" or blanks, as other files label
// a path ("log: MAIL.LOG").
std::optional<std::string_view> setting_value(std::string_view text, bool path = false);

// What to say of a value written as a setting, where `what` says what a run
// does with the whole line; nothing for a value that is not. `path` as for
// setting_value().
std::optional<PathMistake> setting_mistake(std::string_view text, std::string_view what,
                                           bool path = false);

}  // namespace quorveld
