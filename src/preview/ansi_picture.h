// The ANSI and ASCII bulletins as an ANSI terminal of 80 columns with the VGA
// 8x16 code-page-437 font shows them, drawn by libansilove from memory with
// the options its command-line tool uses by default at 80 columns, so that
// the picture is the one the wider ANSI world makes of the file.
#pragma once

#include <ansilove.h>

#include <string>
#include <string_view>

#include "base/status.h"

namespace quorveld {

// One of libansilove's renderers (ansilove_ansi, ansilove_binary, ...).
using AnsiloveRenderer = int (*)(ansilove_ctx* context, ansilove_options* options);

// Draws `bytes` from memory with `render` and libansilove's default options
// as `set_up` changes them, and sets *png to the PNG file. A failure names
// `picture`, what was being drawn, with libansilove's words for why.
Status ansilove_png(std::string_view bytes, AnsiloveRenderer render,
                    void (*set_up)(ansilove_options& options), const std::string& picture,
                    std::string* png);

// Sets *png to the PNG file of the picture of `bytes`, as ansilove_png does.
Status render_ansi_png(std::string_view bytes, const std::string& picture, std::string* png);

}  // namespace quorveld
