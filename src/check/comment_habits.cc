/*
 * Looks through the lines a run takes as values for comments that lost or never had a ";" in the
 * first column, and for lines quoted as in a mail. The four functions share one shape: they
 * collect the lines that show a habit and, below three, return false with found and causes
 * untouched. Otherwise they pass one problem and one fix for all the lines, from first to last, to
 * add_habit and return true. The order of value_lines decides which line the message names as the
 * first.
 */
#include "check/comment_habits.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "check/file_findings.h"
#include "check/line_looks.h"
#include "check/words.h"

namespace quorveld {

bool judge_broken_comments(FindingList& found, const ConfigFacts& facts,
                           std::vector<Cause>& causes) {
  constexpr std::size_t kMany = 3;
  std::vector<std::string> lines;
  int first = 0;
  int last = 0;
  for (std::size_t k = 0; k < facts.value_lines.size(); ++k) {
    // value_lines and comments_before run in parallel, so index k must mean the same value in
    // both. The last field is true for a piece after the first of its line.
    AlignedLine line{facts.value_lines[k].as_read, facts.comments_before[k],
                     facts.value_lines[k].piece > 1};
    if (goes_on_with_comment(line)) {
      lines.push_back(std::to_string(facts.value_lines[k].line));
      // 0 means that no line is found yet, so this relies on no real line having the number 0.
      first = first == 0 ? facts.value_lines[k].line : first;
      last = facts.value_lines[k].line;
    }
  }
  if (lines.size() < kMany) {
    return false;
  }
  add_habit(found, causes, FindingKind::kExtraLine, first, last,
            std::to_string(lines.size()) +
                " lines seem to be the rest of the comment before each, broken off as an editor "
                "that wraps long lines leaves them (line " +
                lines.front() + " the first): a run takes each as a value",
            "put \";\" at the start of lines " + joined(lines));
  return true;
}

bool judge_quoted_lines(FindingList& found, const ConfigFacts& facts, std::vector<Cause>& causes) {
  constexpr std::size_t kMany = 3;
  std::vector<int> lines;
  std::string mark;
  for (const ValueSource& source : facts.value_lines) {
    std::string_view text = source.as_read;
    if (text.starts_with('>')) {
      // Must come before the push_back: lines is empty only at the first match, whose mark is then
      // kept. "> 30" gives "> " with its blank, ">30" gives ">".
      mark = lines.empty() ? std::string(text.substr(0, text.starts_with("> ") ? 2 : 1)) : mark;
      lines.push_back(source.line);
    }
  }
  if (lines.size() < kMany) {
    return false;
  }
  // Every line of a block pasted from a mail is quoted, its comments too.
  bool block = lines.back() - lines.front() + 1 == static_cast<int>(lines.size()) ||
               std::ranges::all_of(facts.value_lines, [&](const ValueSource& source) {
                 return source.line < lines.front() || source.line > lines.back() ||
                        source.as_read.starts_with('>');
               });
  std::vector<std::string> named;
  for (int line : lines) {
    named.push_back(std::to_string(line));
  }
  add_habit(found, causes, FindingKind::kExtraLine, lines.front(), lines.back(),
            std::to_string(lines.size()) + " lines start with " + quoted_escaped(mark) + " (line " +
                std::to_string(lines.front()) +
                " the first), as a mail program quotes the lines of a mail they were copied "
                "from: a run takes each as a value, its comments too",
            "remove the " + quoted_escaped(mark) + " at the start of " +
                (block ? "every line from line " + std::to_string(lines.front()) + " to line " +
                             std::to_string(lines.back())
                       : "lines " + joined(named)));
  return true;
}

bool judge_other_comments(FindingList& found, const ConfigFacts& facts,
                          std::vector<Cause>& causes) {
  constexpr std::size_t kMany = 3;
  std::vector<int> lines;
  std::string_view mark;
  for (const ValueSource& source : facts.value_lines) {
    // source refers into facts, so a mark that views the line's text stays valid after the loop.
    // Lines with different marks count together towards the three, and the message quotes the
    // first one's.
    if (std::string_view start = other_comment_mark(source.as_read); !start.empty()) {
      mark = lines.empty() ? start : mark;
      lines.push_back(source.line);
    }
  }
  if (lines.size() < kMany) {
    return false;
  }
  add_habit(found, causes, FindingKind::kExtraLine, lines.front(), lines.back(),
            std::to_string(lines.size()) + " lines start with " +
                quoted_escaped(without_blanks(mark)) + " (line " + std::to_string(lines.front()) +
                " the first), as comments of other files do: here only \";\" starts a comment, "
                "so a run takes each as a value",
            "start each of these lines with \";\"");
  return true;
}

bool judge_indented_comments(FindingList& found, const ConfigFacts& facts,
                             std::vector<Cause>& causes) {
  constexpr std::size_t kMany = 3;
  std::vector<int> lines;
  bool all_indented = true;  // the values too, as a copy from a manual's page
  for (const ValueSource& source : facts.value_lines) {
    std::string_view text = source.as_read;
    // The test for empty comes first because front() on an empty view is undefined.
    bool indented = !text.empty() && is_blank(text.front());
    // Empty and blank lines do not count against it, but a single text in the first column clears
    // it for good, and the fix then speaks of the comments alone.
    all_indented = all_indented && (indented || without_blanks(text).empty());
    // "  ; colours" counts; the same text with its ";" in the first column would not.
    if (indented && without_blanks(text).starts_with(';')) {
      lines.push_back(source.line);
    }
  }
  if (lines.size() < kMany) {
    return false;
  }
  add_habit(found, causes, FindingKind::kExtraLine, lines.front(), lines.back(),
            std::to_string(lines.size()) + " comments have blanks before their \";\" (line " +
                std::to_string(lines.front()) +
                " the first), as a copy from a manual's page indents them: only a line that "
                "starts with \";\" is a comment, so a run takes each as a value",
            all_indented ? "remove the blanks at the start of every line"
                         : "remove the blanks before the \";\" on each of these lines");
  return true;
}

}  // namespace quorveld
