// What a value line of the configuration looks like on its own, whatever
// its place: whether it fits a kind of value, whether it looks like a slip
// of the hand, and what a comment or a line of two values hides. The
// alignment weighs explanations of a file by it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "input/config_positions.h"

namespace quorveld {

struct AlignedLine {
  std::string_view text;  // as a run reads it, without its line end
  // The comment lines just before it, each followed by "\n".
  std::string_view comments = {};
  // A piece that another finding already accounts for (the rest of a line of
  // 256 characters or more): it is taken as not meant at all, at no cost.
  bool accounted_for = false;
};

// What a value line looks like on its own, whatever its place; or, as the
// alignment finds it, the rest of a title or text that went on to a line of
// its own.
enum class LineLook {
  kEmpty,
  kComment,       // a comment that lost its ";"
  kOtherComment,  // a comment as other files start one: "#", "//", "REM"
  kCommentRest,   // the rest of a long comment, which an editor broke off
  kRepeat,
  kSection,
  kOther,
  kContinuation,
  kSecondValue,  // a second value for the place of the line before, right after it
};

// A plain decimal number, blanks around it allowed.
bool is_number(std::string_view text);

// How the line starts a comment as other files do ("#", "//", "::", "REM ",
// "'", "--" as SQL and Lua do), blanks before it allowed; empty for none.
std::string_view other_comment_mark(std::string_view text);

// Whether a line copied has the comments of the line it was copied from: the
// same, or for the first line of a block, the last of them, as a copy may
// start below the first comment.
bool same_comments(const AlignedLine& copy, const AlignedLine& original, bool first);

// Where the `count` value lines from `line` on were copied from, as a block
// of lines copied twice is: the lines just before them, whose values they
// repeat, unless each has a comment and none the comment of the line it
// repeats (values repeat by chance, comments do not); or lines further up
// whose values and comments both they repeat. Two lines or more, since a
// single line written twice is a line too many.
std::optional<int> copied_from(const std::vector<AlignedLine>& lines, int line, int count);

// Whether the `count` value lines from `line` on were copied from others.
bool repeats(const std::vector<AlignedLine>& lines, int line, int count);

// Whether the text fits a value of that kind (a colour code of its range, a
// path without blanks, NONE where it may stand, ...).
bool fits(ValueKind kind, std::string_view text);

LineLook look_of(const std::vector<AlignedLine>& lines, int line);

// Whether value line `line` is the rest of the comment just before it,
// broken off as an editor that wraps long lines does (nano): the comment is
// long, ends in no full stop, and would not have held the line's first word
// within 70 columns.
bool goes_on_with_comment(const AlignedLine& line);

// Whether value line `line`, with no comment before it in a file whose
// value lines mostly have one, gives the place `position` of the line
// before it a second value of its kind (a new path written under the old).
bool second_value(const std::vector<AlignedLine>& lines, int line, int position);

// Whether value line `line` goes on with the title or text that the line
// before it holds for `position`: words on a line of their own with no
// comment between them.
bool continues(const std::vector<AlignedLine>& lines, int line, int position);

// Which of the comment lines `comments` (each followed by "\n") holds a
// value for `position` once its ";" is taken away, counted from 0: a value
// commented out to switch it off. A title or a text stands right after the
// ";", as the file's own comments, which leave a blank there, do not; a path
// has a dot or a folder in it, or is NONE; a number is of the place's range.
std::optional<int> commented_value(std::string_view comments, int position);

// Which of the comment lines `comments` ends with a value for `position`
// after its words, "; Path of the log to read MAIL.LOG": the value written
// on its comment's line. Only a path (one with a dot or a folder) or a
// number of the place's range, as a title or a text cannot be told from
// the comment's own words; a number also joined to the comment's last word,
// as a lost line end leaves it. The line, counted from 0, and the value.
struct ValueAtEnd {
  int which = 0;
  std::string_view value;
  bool joined = false;  // a number joined to the last word, "edges0"
};
std::optional<ValueAtEnd> value_at_comment_end(std::string_view comments, int position);

// Whether the text is two plain numbers with blanks, "," or ";" between
// them: a colour pair written on one line.
bool holds_two_numbers(std::string_view text);

// How many values the text holds side by side, where it holds four or more
// and they are most of its words: numbers, paths and NONE between blanks,
// "," or ";", as a file written with many values to a line has them; else
// 0.
int values_side_by_side(std::string_view text);

// The values of a value line that holds two, for `position` and `position`
// + 1 ("1,37", "1 37"), neither of them a title or a text; or both of them,
// split by " | ".
struct TwoValues {
  std::string_view first;
  std::string_view second;
};
std::optional<TwoValues> two_values(std::string_view text, int position);

}  // namespace quorveld
