/*
 * Turns code-page-437 bytes one by one into UTF-8 that can stand in HTML text or a double-quoted
 * attribute.
 */
#include "preview/html_text.h"

#include "base/code_page_437.h"
#include "base/visible_text.h"

namespace quorveld {

std::string html_text(std::string_view cp437) {
  std::string html;
  for (char c : cp437) {
    unsigned char byte = static_cast<unsigned char>(c);
    // High bytes are taken first, so is_control_byte is asked only about bytes below 0x80.
    if (byte >= 0x80) {
      append_utf8(html, code_page_437(byte));
    } else if (c == '&') {
      html += "&amp;";
    } else if (c == '<') {
      html += "&lt;";
    } else if (c == '>') {
      html += "&gt;";
    } else if (c == '"') {
      html += "&quot;";
    } else if (is_control_byte(byte)) {
      html += "\uFFFD";
    } else {
      html.push_back(c);
    }
  }
  return html;
}

}  // namespace quorveld
