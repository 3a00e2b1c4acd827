// Text of the configuration and the log on the preview's page.
#pragma once

#include <string>
#include <string_view>

namespace quorveld {

// Code-page-437 text as UTF-8 with the characters HTML gives meaning to
// escaped; a control byte shows as the replacement character.
std::string html_text(std::string_view cp437);

}  // namespace quorveld
