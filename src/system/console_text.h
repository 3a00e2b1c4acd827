// Characters beyond ASCII in what the program tells on standard output, in
// the encoding the console there reads.
#pragma once

#include <string>
#include <string_view>

namespace quorveld {

// `text` for standard output: UTF-8 on POSIX; on Windows the OEM code page,
// in which the console shows bytes, with a character the code page lacks
// written as <U+20AC>.
std::string console_text(std::u32string_view text);

}  // namespace quorveld
