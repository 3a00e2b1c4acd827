/*
 * Builds the phrases that findings use to describe a configuration value, and the whole finding
 * for a value whose line is commented out. The wording comes from the kind and meaning that
 * kConfigPositions holds for a position, which must lie inside that table. commented_out takes its
 * description of the missing value from what_belongs.
 */
#include "check/value_words.h"

#include "check/words.h"
#include "input/config_positions.h"

namespace quorveld {

std::string kind_with_article(int position) {
  ValueKind kind = kConfigPositions[static_cast<std::size_t>(position)].kind;
  return (kind == ValueKind::kAttribute ? "an " : "a ") + std::string(kind_name(kind));
}

std::string what_belongs(int position) {
  const ConfigPosition& at = kConfigPositions[static_cast<std::size_t>(position)];
  // Each meaning is set into a fixed phrase, so a table entry must fit its kind: a title's stands
  // alone, a path's follows "the path of", and a text's or colour's follows "the".
  switch (at.kind) {
    case ValueKind::kTitle:
      return std::string(at.meaning);
    case ValueKind::kPath:
    case ValueKind::kTemplate:
      return "the path of " + std::string(at.meaning) + " (or NONE)";
    case ValueKind::kText:
      return "the " + std::string(at.meaning) + " (or NONE)";
    case ValueKind::kAttribute:
      return "the attribute of the " + std::string(at.meaning) + " (0 or 1)";
    case ValueKind::kForegroundCode:
      return "the foreground colour code of the " + std::string(at.meaning) + " (30 to 37)";
    case ValueKind::kBackgroundCode:
      return "the background colour code of the " + std::string(at.meaning) + " (40 to 47)";
  }
  return "";
}

std::string shown_text(std::string_view text) {
  // Digits alone are shown bare, so "31" stays 31, while "-5" is quoted. The empty test is needed
  // because the search finds no other character in an empty text either.
  bool number = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  return number ? std::string(text) : short_quoted_visible(text);
}

Finding commented_out(int line, std::string_view comment, int position) {
  const ConfigPosition& at = kConfigPositions[static_cast<std::size_t>(position)];
  std::string where = "line " + std::to_string(line);
  Finding finding;
  finding.kind = FindingKind::kMissingLine;
  finding.line = line;
  finding.problem = "the line is a comment, " + quoted_escaped(comment) +
                    ", which a run skips, so value " + std::to_string(position) + ", " +
                    what_belongs(position) + ", is missing there";
  std::string uncomment = "remove the \";\" at the start of " + where;
  // The log's path is excluded because the advice to write NONE is for output that can be switched
  // off; it gets the plain fix below.
  if (at.kind == ValueKind::kPath && position != kLogPathValue) {
    finding.fix = "to switch " + std::string(at.meaning) + " off, write NONE on " + where +
                  " in place of the comment; to keep it on, remove the \";\"";
  } else if (at.kind == ValueKind::kText) {
    finding.fix = "to leave the text out, write NONE on " + where +
                  " in place of the comment; to keep it, remove the \";\"";
  } else if (at.kind == ValueKind::kTitle) {
    // A title is blanked with an empty line, not with NONE as a text is.
    finding.fix = "for an empty title line, leave " + where +
                  " empty in place of the comment; to keep the title, remove the \";\"";
  } else {
    // Templates, colour values and the log's path are only told to remove the ";".
    finding.fix = uncomment;
  }
  return finding;
}

}  // namespace quorveld
