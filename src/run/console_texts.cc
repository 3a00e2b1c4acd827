/*
 * Builds the failure message from its three variable parts, without the BELs, so its length can be
 * measured.
 */
#include "run/console_texts.h"

#include <string>

namespace quorveld {

std::string failure_text(std::string_view verb, std::string_view path, std::string_view kind) {
  std::string text = "Error ";
  text += verb;
  text += ' ';
  text += path;
  text += " file for ";
  text += kind;
  text += " ...... Aborting!";
  return text;
}

}  // namespace quorveld
