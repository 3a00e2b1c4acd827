/*
 * Turns the edits of an alignment, which say where value lines are missing, too many or out of
 * place, into findings that a reader can act on. explain_values takes the edits in order, notes a
 * cause for each and hands the edit to the Explainer method for its kind, which words the problem
 * and the fix. Edits count value lines and values from 0, while findings name lines of the file,
 * so the methods translate through line_of and through the comment lines that stand before a
 * value. For a missing value, the readings that point at one faulty line are tried before the
 * general wording. The lines that such a reading explains are gathered in `told` and returned.
 */
#include "check/edit_findings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "check/value_words.h"
#include "check/words.h"
#include "input/config_positions.h"

namespace quorveld {
namespace {

// Words one finding for one edit. Its methods change nothing in the object, so they can be called
// in any order. Two numbers must be kept apart throughout: `edit.line` is the index of a value
// line as it stands, which is also the value a run takes it for, and `edit.position` is the value
// the alignment gives to that place.
class Explainer {
 public:
  Explainer(const ConfigFacts& facts, const std::vector<AlignedLine>& lines,
            const Alignment& alignment)
      : facts_(facts), lines_(lines), alignment_(alignment) {}

  int line_of(int index) const {
    return index < static_cast<int>(facts_.value_lines.size())
               ? facts_.value_lines[static_cast<std::size_t>(index)].line
               : facts_.lines + 1;
  }

  // A value line missing where a comment holds that value, or after a line
  // that holds two values: that line, with the values it tells of in
  // `told`.
  std::optional<Finding> missing_on_a_line(const Edit& edit, std::vector<int>& told) const {
    // Each reading below accounts for one lost value, so a gap of several is left to
    // replaced_block or to the general wording.
    if (edit.count != 1) {
      return std::nullopt;
    }
    // Both readings of comments leave `told` alone, as they point at a comment line. The reading
    // of two values adds to it, because there a value line is itself at fault.
    if (std::optional<Finding> finding = commented_out(edit.line, edit.position)) {
      return finding;
    }
    // Two numbers on the line before the missing one, or on the line that
    // stands in its place, tell more than a number at a comment's end, which
    // may be the comment's own ("title line 1").
    for (int before : {1, 0}) {
      if (std::optional<Finding> finding =
              two_values_on(edit.line - before, edit.position - before)) {
        told.push_back(finding->line);
        return finding;
      }
    }
    if (std::optional<Finding> finding = at_comment_end(edit.line, edit.position)) {
      return finding;
    }
    return std::nullopt;
  }

  // A block of value lines missing where a line stands that fits none of
  // the places around it: that line took the block's place, as a word
  // written in place of every colour value does. The line, in `told`.
  std::optional<Finding> replaced_block(const Edit& edit, std::vector<int>& told) const {
    // The gap may lie just before or just after one single line, and it is wide enough that a word
    // written over a whole block is a likelier story than so many lines lost one by one.
    if (edit.count < 4 || edit.last_line != edit.first_line + 1) {
      return std::nullopt;
    }
    int index = edit.first_line;
    int first = edit.position - (edit.line - edit.first_line);
    int last = first + edit.count;
    std::string_view text = lines_[static_cast<std::size_t>(index)].text;
    // A line that fits at either end is one of the values itself, with the gap beside it, so
    // nothing was written in place of the block.
    if (fits(kConfigPositions[static_cast<std::size_t>(first)].kind, text) ||
        fits(kConfigPositions[static_cast<std::size_t>(last)].kind, text)) {
      return std::nullopt;
    }
    Finding finding;
    finding.kind = FindingKind::kMissingLine;
    finding.line = line_of(index);
    told.push_back(finding.line);
    std::string values = values_span(first, last);
    finding.problem = "the line holds " + shown_text(text) + " where " + values + " belong, " +
                      std::to_string(edit.count + 1) +
                      " lines of one value each: a run takes it as value " + std::to_string(first) +
                      ", " + kind_with_article(first) +
                      ", and the lines after it as the values after that";
    finding.fix = "in place of line " + std::to_string(finding.line) + ", write " + values +
                  ", one to a line (" + std::string(kValueList) + " lists them)";
    return finding;
  }

  // Goes from the most telling reading to the least: a line that explains the gap, then a line
  // that took a block's place, then the gap alone, at one place or over a range where several
  // places fit equally well.
  Finding missing(const Edit& edit, std::vector<int>& told) const {
    if (std::optional<Finding> finding = missing_on_a_line(edit, told)) {
      return *finding;
    }
    if (std::optional<Finding> finding = replaced_block(edit, told)) {
      return *finding;
    }
    Finding finding;
    finding.kind = FindingKind::kMissingLine;
    std::string lines =
        edit.count == 1 ? "a value line seems" : std::to_string(edit.count) + " value lines seem";
    int first = edit.position - (edit.line - edit.first_line);
    int last = edit.position + (edit.last_line - edit.line) + edit.count - 1;
    // The gap has one possible place, so the finding can name the line after it and the very
    // values that belong there.
    if (edit.first_line == edit.last_line) {
      finding.line = line_of(edit.line);
      std::string_view text = lines_[static_cast<std::size_t>(edit.line)].text;
      int place = alignment_.place_of(edit.line);
      std::string holds = shown_text(text);
      // The kind is added where the text really fits the place the alignment gives it. Otherwise
      // the message would call the text something it is not.
      if (place != kNoLine && fits(kConfigPositions[static_cast<std::size_t>(place)].kind, text)) {
        holds += ", " + kind_with_article(place) + ",";
      }
      // The last of the missing values: position 7 and count 3 give values 7 to 9.
      int belongs = edit.position + edit.count - 1;
      finding.problem = lines + " to be missing just before this line: it holds " + holds +
                        " where " +
                        (edit.count == 1 ? "value " + std::to_string(edit.position) + ", " +
                                               kind_with_article(edit.position) + ", belongs"
                                         : values_span(edit.position, belongs) + " belong");
      finding.fix = "put back " +
                    (edit.count == 1 ? "value " + std::to_string(edit.position) + ", " +
                                           what_belongs(edit.position)
                                     : values_span(edit.position, belongs) + " (" +
                                           std::string(kValueList) + " lists them)") +
                    ", just before line " + std::to_string(finding.line);
      return finding;
    }
    finding.line = edit.first_line > 0 ? line_of(edit.first_line - 1) + 1 : 1;
    finding.last_line = line_of(edit.last_line);
    finding.problem = lines + " to be missing here: the lines fit as well with " +
                      (edit.count == 1 ? "any one" : "any " + std::to_string(edit.count)) + " of " +
                      values_span(first, last) + " left out";
    finding.fix = "put back the missing " + (edit.count == 1 ? "one" : std::string("ones")) +
                  " of " + values_span(first, last) + " (" + std::string(kValueList) +
                  " lists them in order)";
    return finding;
  }

  // The two are neighbours among the value lines, but comments may stand between them in the file,
  // so each line number is looked up by itself rather than taken as the first plus one. Both
  // `edit.line` and the index after it must be value lines.
  Finding swapped(const Edit& edit) const {
    Finding finding;
    finding.kind = FindingKind::kSwappedLines;
    // Kept within the table of values, since the pair may stand past the last value that a run
    // reads.
    finding.value = std::min(edit.line, kConfigValueCount - 1);
    finding.line = line_of(edit.line);
    int second = line_of(edit.line + 1);
    std::string first_text = shown_text(lines_[static_cast<std::size_t>(edit.line)].text);
    std::string second_text = shown_text(lines_[static_cast<std::size_t>(edit.line + 1)].text);
    std::string lines = "lines " + std::to_string(finding.line) + " and " + std::to_string(second);
    finding.problem = lines + " look swapped: " + first_text + " stands where value " +
                      std::to_string(edit.position) + ", " + kind_with_article(edit.position) +
                      ", belongs, and " + second_text + " where value " +
                      std::to_string(edit.position + 1) + ", " +
                      kind_with_article(edit.position + 1) + ", belongs";
    finding.fix = "put " + second_text + " back on line " + std::to_string(finding.line) + " and " +
                  first_text + " on line " + std::to_string(second);
    return finding;
  }

  // `edit.look` chooses both the explanation and the fix: a line that was meant as a comment gets
  // its \";\" back, while one that says nothing new is to be removed.
  Finding extra(const Edit& edit) const {
    Finding finding;
    finding.kind = FindingKind::kExtraLine;
    finding.line = line_of(edit.first_line);
    // Where the line too many could be any one of several, its look says nothing certain, so the
    // finding names the range and leaves the choice to the reader.
    if (edit.first_line != edit.last_line) {
      finding.last_line = line_of(edit.last_line);
      std::string span =
          "lines " + std::to_string(finding.line) + " to " + std::to_string(finding.last_line);
      finding.problem = "one of " + span +
                        " seems to be a value line too many: they fit as well with any one of "
                        "them left out";
      finding.fix = "remove the line too many among " + span;
      return finding;
    }
    std::string line = "line " + std::to_string(finding.line);
    // Built from `edit.line`, not `edit.position`: a run counts the lines as they stand, so the
    // index of the line is the number of the value it is taken for. From kConfigValueCount on, no
    // value is left for it.
    std::string taken_as =
        edit.line < kConfigValueCount
            ? "value " + std::to_string(edit.line) + ", " + kind_with_article(edit.line)
            : "a value line after the " + ordinal(kConfigValueCount) + ", which it never reads";
    std::string_view text = lines_[static_cast<std::size_t>(edit.line)].text;
    switch (edit.look) {
      case LineLook::kEmpty:
        finding.problem = "an empty line too many: a run takes it as " + taken_as;
        finding.fix = "remove " + line;
        break;
      case LineLook::kComment:
        // Two cases share this look. Where the \";\" is there but has blanks before it, the blanks
        // must go; telling the reader to put a \";\" back would be wrong.
        if (without_blanks(text).starts_with(';')) {
          finding.problem =
              "the line has blanks before its \";\", which makes it no comment: a "
              "run takes it as " +
              taken_as;
          finding.fix = "remove the blanks before the \";\" on " + line;
          break;
        }
        finding.problem =
            "the line reads like a comment that lost its \";\": a run takes it as " + taken_as;
        finding.fix = "put \";\" back at the start of " + line;
        break;
      case LineLook::kOtherComment:
        finding.problem = "the line starts with " +
                          quoted_escaped(without_blanks(other_comment_mark(text))) +
                          ", as comments of other files do, but here only \";\" starts a "
                          "comment: a run takes it as " +
                          taken_as;
        finding.fix = "put \";\" at the start of " + line;
        break;
      case LineLook::kCommentRest:
        // The line before is counted in the file, not among the value lines, because the comment
        // that was broken off is not a value line.
        finding.problem = "the line seems to be the rest of the comment on line " +
                          std::to_string(finding.line - 1) +
                          ", broken off as an editor that wraps long lines leaves it: a run takes "
                          "it as " +
                          taken_as;
        finding.fix = "put \";\" at the start of " + line;
        break;
      case LineLook::kSection:
        finding.problem =
            "the line is the heading of a section of an INI file, which this file "
            "has none of: a run takes it as " +
            taken_as;
        finding.fix = "remove " + line;
        break;
      case LineLook::kRepeat:
        finding.problem =
            "the line repeats the value line before it: a run takes the repeat as " + taken_as;
        finding.fix = "remove " + line;
        break;
      case LineLook::kContinuation:
        continued(edit, finding);
        break;
      // The value given twice is the one before `edit.position`, held by the value line before
      // this one. Nothing tells which of the two lines is meant, so the fix leaves that to the
      // reader.
      case LineLook::kSecondValue: {
        std::string before = "line " + std::to_string(line_of(edit.line - 1));
        finding.problem = "the line gives value " + std::to_string(edit.position - 1) + ", " +
                          what_belongs(edit.position - 1) + ", a second time, just after " +
                          before + " with no comment between them: a run takes it as " + taken_as +
                          ", and every value after it one place later";
        finding.fix = "keep the one of lines " + std::to_string(line_of(edit.line - 1)) + " and " +
                      std::to_string(finding.line) + " you mean, and remove the other";
        break;
      }
      case LineLook::kOther:
        finding.problem = "a value line too many: a run takes " + shown_text(text) + " as " +
                          taken_as + ", though the lines after it fit one place earlier";
        finding.fix = "remove " + line + ", or put \";\" at its start if it is a comment";
        break;
    }
    return finding;
  }

  // The rest of a title or text, on a line of its own after it.
  void continued(const Edit& edit, Finding& finding) const {
    // The text being continued is the value one place before the edit, on the value line before
    // it, so neither the line nor the position may be 0 here.
    const ConfigPosition& at = kConfigPositions[static_cast<std::size_t>(edit.position - 1)];
    std::string_view before = lines_[static_cast<std::size_t>(edit.line - 1)].text;
    std::string_view text = lines_[static_cast<std::size_t>(edit.line)].text;
    // Blanks around both parts are dropped and one is put between them: \"Night \" and \" Owl\"
    // give \"Night Owl\".
    std::string joined =
        std::string(without_blanks(before)) + " " + std::string(without_blanks(text));
    bool title = at.kind == ValueKind::kTitle;
    std::string lines =
        "lines " + std::to_string(line_of(edit.line - 1)) + " and " + std::to_string(finding.line);
    finding.problem =
        "the line seems to go on with " + std::string(title ? "" : "the ") +
        std::string(at.meaning) + " on line " + std::to_string(line_of(edit.line - 1)) +
        ", but a run reads every line as a value of its own: it takes " + shown_text(text) +
        " as " +
        (edit.line < kConfigValueCount
             ? "value " + std::to_string(edit.line) + ", " + kind_with_article(edit.line)
             : "a value line after the " + ordinal(kConfigValueCount));
    // The limit is mentioned for a title that would be too long once joined, as the reader then
    // has to shorten it as well as join it.
    finding.fix = "join " + lines + " into one line, " + quoted_escaped(joined) +
                  (title && joined.size() > Config::kTitleLimit
                       ? ", of at most " + std::to_string(Config::kTitleLimit) + " characters"
                       : "");
  }

  // Lines that repeat as many just before them: a block copied twice.
  Finding repeated(const Edit& edit) const {
    int start = edit.line;
    int count = edit.count;
    int from = edit.copy_of;
    // The comments were copied with the values where the first value's
    // comments are those of the line it repeats, or the last of them.
    const AlignedLine& first = lines_[static_cast<std::size_t>(start)];
    bool with_comments = !first.comments.empty() &&
                         same_comments(first, lines_[static_cast<std::size_t>(from)], true);
    int comments = with_comments ? static_cast<int>(std::ranges::count(first.comments, '\n')) : 0;
    int original = line_of(from) - comments;
    Finding finding;
    finding.kind = FindingKind::kRepeatedLines;
    finding.line = line_of(start) - comments;
    finding.last_line = line_of(start + count - 1);
    finding.problem = "these lines repeat lines " + std::to_string(original) + " to " +
                      std::to_string(line_of(from + count - 1)) + ": ";
    if (edit.position >= kConfigValueCount) {
      finding.problem +=
          "a run never reads them, as it stops after the " + ordinal(kConfigValueCount) + " value";
    } else {
      // A copy may begin within the values and run past their end. The span then stops at the last
      // value, though the count in the text is still that of all the lines copied.
      int last = std::min(edit.position + count - 1, kConfigValueCount - 1);
      finding.problem += "a run takes their " + std::to_string(count) +
                         " values a second time, as " + values_span(edit.position, last);
    }
    finding.fix =
        "remove lines " + std::to_string(finding.line) + " to " + std::to_string(finding.last_line);
    return finding;
  }

  // A block of value lines that belongs elsewhere, with the comments
  // before its first line.
  Finding moved(const Edit& edit) const {
    // Also works for the index just past the last value line, where comments_before gives the
    // comments at the end of the file.
    auto comments = [this](int index) {
      return static_cast<int>(std::ranges::count(comments_before(index), '\n'));
    };
    int count = static_cast<int>(lines_.size());
    Finding finding;
    finding.kind = FindingKind::kMovedLines;
    finding.line = line_of(edit.line) - comments(edit.line);
    finding.last_line = line_of(edit.line + edit.count - 1);
    bool one = finding.line == finding.last_line;
    std::string block =
        one ? "line " + std::to_string(finding.line)
            : "lines " + std::to_string(finding.line) + " to " + std::to_string(finding.last_line);
    // The target is the line before the comments of the value there. Named by the value's own
    // line, the block would be put between that value and its comments.
    std::string where =
        edit.before == count
            ? "at the end of the file"
            : "just before line " + std::to_string(line_of(edit.before) - comments(edit.before));
    auto span = [&edit](int first) {
      return edit.count == 2
                 ? "values " + std::to_string(first) + " and " + std::to_string(first + 1)
                 : values_span(first, first + edit.count - 1);
    };
    // The other block has the same number of values and starts at `edit.before`. The finding is
    // stretched to the end of that block, so that it covers both.
    if (edit.swapped) {
      std::string other = "lines " + std::to_string(line_of(edit.before) - comments(edit.before)) +
                          " to " + std::to_string(line_of(edit.before + edit.count - 1));
      finding.last_line = line_of(edit.before + edit.count - 1);
      finding.problem = "these lines seem swapped with " + other +
                        ": their comments say they are " + span(edit.position) + " and " +
                        span(edit.line) + ", but a run takes them the other way round";
      finding.fix = "swap " + block + " with " + other;
      return finding;
    }
    // One line, or a block of them.
    auto word = [one](std::string_view line, std::string_view lines) {
      return std::string(one ? line : lines);
    };
    // A single line is not a range, so the last line set above is cleared again.
    finding.last_line = one ? 0 : finding.last_line;
    // The evidence differs: either the comments name the places, or the values fit once the block
    // is moved. The text claims just the one that holds for this edit.
    finding.problem =
        word("the line seems", "these lines seem") + " to belong " + where + ": " +
        (edit.told_by_comments
             ? word("its comment says it is ", "their comments say they are ") + span(edit.position)
             : word("its value fits ", "their " + std::to_string(edit.count) + " values fit ") +
                   span(edit.position) + ", and every value fits its place once " +
                   word("it stands", "they stand") + " there") +
        ", but a run takes " + word("it", "them") + " as " + span(edit.line);
    finding.fix = "move " + block + " " + (edit.before == count ? "to the end of the file" : where);
    return finding;
  }

  // Value lines too many, whose comments name no value.
  Finding unnamed(const Edit& edit) const {
    Finding finding;
    finding.kind = FindingKind::kUnnamedLines;
    // Starts at the comments of the first value, which have to go with it: left behind, they would
    // stand before the next value and describe it wrongly.
    finding.line =
        line_of(edit.line) - static_cast<int>(std::ranges::count(comments_before(edit.line), '\n'));
    finding.last_line = line_of(edit.line + edit.count - 1);
    std::string lines =
        "lines " + std::to_string(finding.line) + " to " + std::to_string(finding.last_line);
    finding.problem =
        "these lines seem to be too many: their comments name no value, and every "
        "other colour value stands where its comment says once they are gone; a "
        "run takes them as " +
        values_span(edit.line, edit.line + edit.count - 1);
    finding.fix = "remove " + lines;
    return finding;
  }

  // Colour pairs each written code first.
  Finding reversed(const Edit& edit) const {
    // `edit.count` counts pairs here, not lines. Pair n is made of the value lines at edit.line +
    // 2n and the one after it, so 3 pairs from index 10 cover indexes 10 to 15.
    auto pair_lines = [this, &edit](int pair) {
      int first = edit.line + 2 * pair;
      return std::to_string(line_of(first)) + " and " + std::to_string(line_of(first + 1));
    };
    Finding finding;
    finding.kind = FindingKind::kReversedPairs;
    finding.line = line_of(edit.line);
    finding.last_line = line_of(edit.line + 2 * edit.count - 1);
    std::string_view code = lines_[static_cast<std::size_t>(edit.line)].text;
    std::string_view attribute = lines_[static_cast<std::size_t>(edit.line + 1)].text;
    finding.problem = "the " + std::to_string(edit.count) +
                      " colour pairs here are each written code first (" + shown_text(code) +
                      ", then " + shown_text(attribute) + ", on lines " + pair_lines(0) +
                      "): a run takes each code as an attribute and each attribute as a code";
    // Two or three pairs are all listed; of more, the first two and the last are named. The
    // wording counts on at least two pairs.
    std::string swaps = "lines " + pair_lines(0) + ", ";
    if (edit.count == 2) {
      swaps += "and lines " + pair_lines(1);
    } else if (edit.count == 3) {
      swaps += pair_lines(1) + ", and " + pair_lines(2);
    } else {
      swaps += pair_lines(1) + ", and so on to lines " + pair_lines(edit.count - 1);
    }
    finding.fix =
        "swap the two lines of each pair, so that the attribute (0 or 1) comes first: " + swaps;
    return finding;
  }

 private:
  // The view points into text that the explainer does not own, so it is good for as long as that
  // text is.
  std::string_view comments_before(int index) const {
    return index < static_cast<int>(lines_.size())
               ? lines_[static_cast<std::size_t>(index)].comments
               : std::string_view(facts_.comments_at_end);
  }

  // A comment just before value line `index` that holds the value missing at
  // `position`: the value was commented out, to switch it off.
  std::optional<Finding> commented_out(int index, int position) const {
    std::string_view comments = comments_before(index);
    std::optional<int> which = commented_value(comments, position);
    if (!which) {
      return std::nullopt;
    }
    int line = line_of(index) - static_cast<int>(std::ranges::count(comments, '\n'));
    for (int k = 0; k < *which; ++k) {
      comments.remove_prefix(comments.find('\n') + 1);
    }
    // The namespace must be written out: inside the class, the bare name finds this method, which
    // takes two arguments, and hides the function that words the finding.
    return quorveld::commented_out(line + *which, comments.substr(0, comments.find('\n')),
                                   position);
  }

  // A comment just before value line `index` that ends with the value
  // missing at `position`: the value was written on its comment's line.
  std::optional<Finding> at_comment_end(int index, int position) const {
    std::string_view comments = comments_before(index);
    std::optional<ValueAtEnd> value = value_at_comment_end(comments, position);
    if (!value) {
      return std::nullopt;
    }
    Finding finding;
    finding.kind = FindingKind::kMissingLine;
    finding.line =
        line_of(index) - static_cast<int>(std::ranges::count(comments, '\n')) + value->which;
    std::string where = "line " + std::to_string(finding.line);
    std::string joined = value->joined ? " joined to its last word" : "";
    finding.problem = "the comment ends with " + shown_text(value->value) + joined +
                      ", which a run skips with it, so value " + std::to_string(position) + ", " +
                      what_belongs(position) + ", is missing after it";
    // A value joined to the last word of the comment has no blank to break at, so the reader is
    // told to split the line rather than to move the value.
    finding.fix = value->joined ? "split " + where + ": put " + shown_text(value->value) +
                                      " on a line of its own just after it"
                                : "move " + shown_text(value->value) +
                                      " to a line of its own just after " + where;
    return finding;
  }

  // Value line `index`, which a run reads as the value at `position`,
  // holding that value and the next one, "1,37" or "1 37": the line after
  // it is then missing.
  std::optional<Finding> two_values_on(int index, int position) const {
    if (index < 0) {
      return std::nullopt;
    }
    std::string_view text = without_blanks(lines_[static_cast<std::size_t>(index)].text);
    std::optional<TwoValues> values = two_values(text, position);
    if (!values) {
      return std::nullopt;
    }
    Finding finding;
    finding.kind = FindingKind::kMissingLine;
    finding.line = line_of(index);
    std::string where = "line " + std::to_string(finding.line);
    // Decides what a run makes of the line. A title or text takes in the whole of it, while
    // another kind reads its own value and drops the rest: \"1,37\" gives 1, and 37 is lost.
    bool words = kConfigPositions[static_cast<std::size_t>(position)].kind == ValueKind::kTitle ||
                 kConfigPositions[static_cast<std::size_t>(position)].kind == ValueKind::kText;
    finding.problem = "the line holds two values, " + quoted_escaped(text) +
                      ": a run reads value " + std::to_string(position) +
                      (words ? " from the whole line" : " from it and drops the rest") +
                      ", so value " + std::to_string(position + 1) + " is missing after it";
    finding.fix = "leave " + shown_text(values->first) + " on " + where + " and put " +
                  shown_text(values->second) + " on a line of its own after it";
    return finding;
  }

  // References, not copies: the facts, lines and alignment must outlive the explainer, as they do
  // in explain_values, where it is a local.
  const ConfigFacts& facts_;
  const std::vector<AlignedLine>& lines_;
  const Alignment& alignment_;
};

}  // namespace

// Adds one finding and one cause for each edit, in the order of the edits. The numbers returned
// are lines of the file, not indexes of value lines, and a line told of twice is in the list
// twice.
std::vector<int> explain_values(FindingList& found, const ConfigFacts& facts,
                                const Alignment& alignment, const std::vector<AlignedLine>& lines,
                                std::vector<Cause>& causes) {
  Explainer explainer(facts, lines, alignment);
  std::vector<int> told;
  for (const Edit& edit : alignment.edits) {
    // The size is read before the finding is added, so that it is the index of a finding put at
    // the end of the list; read afterwards, it would be one too high. The value is held to the
    // last one for edits that start past the end of the values.
    causes.push_back({found.list().size(), std::min(edit.first_line, kConfigValueCount - 1)});
    // The last branch takes every kind not tested before it, so a new kind of edit needs a test of
    // its own here or it will be worded as reversed pairs.
    found.add(edit.kind == EditKind::kMissing   ? explainer.missing(edit, told)
              : edit.kind == EditKind::kExtra   ? explainer.extra(edit)
              : edit.kind == EditKind::kSwap    ? explainer.swapped(edit)
              : edit.kind == EditKind::kRepeat  ? explainer.repeated(edit)
              : edit.kind == EditKind::kMoved   ? explainer.moved(edit)
              : edit.kind == EditKind::kUnnamed ? explainer.unnamed(edit)
                                                : explainer.reversed(edit));
  }
  return told;
}

}  // namespace quorveld
