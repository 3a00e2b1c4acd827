// Text conversions between the program's byte strings (OEM code page, as the
// configuration file and the DOS console use) and Windows' UTF-16.
#pragma once

#include <windows.h>

#include <string>

namespace quorveld {

// Converts OEM code page bytes to UTF-16; false when a byte is not valid in
// the code page.
bool from_oem_code_page(const std::string& bytes, std::wstring* wide);
// Converts UTF-16 to the OEM code page; false when a character has no exact
// place in it (no look-alike is ever substituted).
bool to_oem_code_page(const std::wstring& wide, std::string* bytes);
// One word of a command line, quoted so that CommandLineToArgvW and the C
// runtime give it back unchanged.
std::wstring quoted_argument(const std::wstring& word);
// "U+20AC": a character as the Unicode standard names it.
std::string code_point_name(char32_t code_point);
// The system's description of an error code, in English where the system
// has it, without the trailing line end.
std::string system_message(DWORD error);

}  // namespace quorveld
