// The ANSI and ASCII bulletins as an ANSI terminal of 80 columns with the VGA
// 8x16 code-page-437 font shows them, drawn by libansilove from memory with
// the options its command-line tool uses by default at 80 columns, so that
// the picture is the one the wider ANSI world makes of the file.
#pragma once

#include <ansilove.h>

#include <string>
#include <string_view>

namespace quorveld {

// One of libansilove's renderers (ansilove_ansi, ansilove_binary, ...).
using AnsiloveRenderer = int (*)(ansilove_ctx* context, ansilove_options* options);

// Draws `bytes` from memory with `render` and libansilove's default options
// as `set_up` changes them. Sets *png to the PNG file and returns true, or
// returns false and sets *reason to libansilove's words for what went wrong.
bool ansilove_png(std::string_view bytes, AnsiloveRenderer render,
                  void (*set_up)(ansilove_options& options), std::string* png, std::string* reason);

// Sets *png to the PNG file of the picture and returns true, or returns
// false and sets *reason to libansilove's words for what went wrong.
bool render_ansi_png(std::string_view bytes, std::string* png, std::string* reason);

}  // namespace quorveld
