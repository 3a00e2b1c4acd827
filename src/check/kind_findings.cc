/*
 * Warns about a value line that holds something of another kind: a lone file name where words
 * belong, or the words of one of the file's own comments. Both judges compare the line without its
 * outer blanks, look up what the value means by its position in kConfigPositions, and add at most
 * one warning to the caller's list. They use `value` as an index unchecked, so it must be a valid
 * position.
 */
#include "check/kind_findings.h"

#include <algorithm>
#include <string>

#include "bulletins/bulletin_list.h"
#include "check/words.h"
#include "input/config_positions.h"

namespace quorveld {
namespace {

// The endings of the files a board keeps beside its bulletins, which no
// title or text ends with.
constexpr std::string_view kFileEndings[] = {".LOG", ".ANS", ".ASC", ".RIP", ".CFG", ".TXT",
                                             ".BAT", ".CMD", ".EXE", ".INI", ".DAT", ".BBS"};

// The path of the configuration that `text` is, in words: "the log's path";
// empty where it is none of them.
std::string path_it_repeats(std::string_view text, const Config& config) {
  // The comparison is exact, so a path typed in other case is not recognised here. The log is
  // tried first and wins if a bulletin has the same path.
  if (text == config.log_path) {
    return "the log's path";
  }
  for (const BulletinKind& bulletin : kBulletins) {
    if (text == bulletin.path_in(config)) {
      return "the " + std::string(bulletin.name) + " bulletin's path";
    }
  }
  return "";
}

// Ignores case, so "mail.log" counts. The text must be longer than the ending: ".LOG" alone is no
// file name.
bool has_a_file_ending(std::string_view text) {
  std::string upper = upper_case(text);
  for (std::string_view ending : kFileEndings) {
    if (upper.size() > ending.size() && upper.ends_with(ending)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void judge_file_name_in_words(FindingList& found, int value, int line, std::string_view text,
                              const Config* config) {
  std::string_view bare = without_blanks(text);
  // Only a single word can be a file's name here: "News from MAIL.LOG" ends like one but passes as
  // words.
  if (bare.empty() || bare.find_first_of(" \t") != std::string_view::npos || bare == kNone) {
    return;
  }
  // A repeated path is enough without a known ending, so "C:\STATS" is caught if the configuration
  // uses it. Without `config` only the ending decides.
  std::string repeats = config != nullptr ? path_it_repeats(bare, *config) : "";
  if (repeats.empty() && !has_a_file_ending(bare)) {
    return;
  }
  const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(value)];
  bool title = position.kind == ValueKind::kTitle;
  std::string where = "line " + std::to_string(line);
  found.warn(
      value, line,
      std::string(title ? "the title" : "the text") + " is " + quoted_escaped(bare) +
          ", a file's name" + (repeats.empty() ? "" : " (" + repeats + ")") + ", not words: " +
          (title ? "the bulletins show it as " + std::string(position.meaning)
                 : "every bulletin shows it as a line of text " +
                       std::string(value == kTopTextValue ? "above" : "below") + " the screen"),
      title ? "write the words of " + std::string(position.meaning) + " on " + where +
                  ", or leave " + where + " empty for none"
            : "write NONE on " + where + ", or the line of text to show there");
}

bool judge_comment_as_value(FindingList& found, const ConfigFacts& facts, int value, int line,
                            std::string_view text) {
  std::string_view bare = without_blanks(text);
  if (bare.find(' ') == std::string_view::npos) {
    return false;  // a comment's words are words: one alone may be a value
  }
  int comment = 0;
  for (std::size_t k = 0; k <= facts.value_lines.size() && comment == 0; ++k) {
    std::string_view comments =
        k < facts.value_lines.size() ? facts.comments_before[k] : facts.comments_at_end;
    int next = k < facts.value_lines.size() ? facts.value_lines[k].line : facts.lines + 1;
    int at = next - static_cast<int>(std::ranges::count(comments, '\n'));
    for (std::size_t end = comments.find('\n'); end != std::string_view::npos;
         comments.remove_prefix(end + 1), end = comments.find('\n'), ++at) {
      std::string_view words = without_blanks(comments.substr(0, end));
      words.remove_prefix(words.find_first_not_of("; \t") == std::string_view::npos
                              ? words.size()
                              : words.find_first_not_of("; \t"));
      if (!words.empty() && words == bare) {
        comment = at;
        break;
      }
    }
  }
  if (comment == 0) {
    return false;
  }
  const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(value)];
  std::string where = "line " + std::to_string(line);
  std::string meant;
  switch (position.kind) {
    case ValueKind::kTitle:
      meant = "write the words of " + std::string(position.meaning) + " on " + where +
              ", or leave it empty for none";
      break;
    case ValueKind::kPath:
      // The log's path gets no offer of NONE, unlike the other paths.
      meant = "write the path of " + std::string(position.meaning) + " on " + where +
              (value == kLogPathValue ? "" : ", or NONE to switch it off");
      break;
    case ValueKind::kText:
      meant = "write NONE on " + where + ", or the line of text to show there";
      break;
    default:
      meant = "write the " + std::string(kind_name(position.kind)) + " on " + where;
      break;
  }
  found.warn(value, line,
             "the line holds the words of the comment on line " + std::to_string(comment) +
                 ", not " + std::string(position.meaning) + ": a run takes them as value " +
                 std::to_string(value),
             meant);
  return true;
}

}  // namespace quorveld
