// The program's arguments as the run takes them: paths as bytes, the way the
// file system of this machine reads them back.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace quorveld {

// The arguments after the program's name. On POSIX these are argv's bytes.
// On Windows the command line is read again as UTF-16 and each argument is
// put into the OEM code page, in which the configuration's paths are read
// too; an argument with a character the code page lacks fails, so that no
// path ever names a different file than the one typed. The failure names
// the argument and its first such character; *arguments then holds the
// arguments before it.
Status command_line_arguments(int argc, char** argv, std::vector<std::string>* arguments);

// How the one argument asks for the help: -h and --help, and on Windows
// first /?, as every Windows command answers it, then /h and -?.
std::span<const std::string_view> help_spellings();

// How the command line asks for the check and for the preview: --check
// and --preview, and on Windows also /check and /preview.
std::span<const std::string_view> check_spellings();
std::span<const std::string_view> preview_spellings();

// Whether the argument is written as an option is: it begins with "-", and
// on Windows also with "/", the way Windows commands write theirs. Such an
// argument is an option or a mistake, never a path.
bool is_option_like(std::string_view argument);

// Whether the argument is the option `spelling`: byte for byte on POSIX; on
// Windows in any case, as Windows commands take their options ("/CHECK").
bool spells(std::string_view argument, std::string_view spelling);

}  // namespace quorveld
