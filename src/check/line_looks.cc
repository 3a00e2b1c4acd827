#include "check/line_looks.h"

#include <algorithm>
#include <cstdint>

#include "check/words.h"
#include "input/config.h"
#include "input/decimal.h"

namespace quorveld {

bool is_number(std::string_view text) {
  text = without_blanks(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    text.remove_prefix(1);
  }
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

namespace {

bool has_blank(std::string_view text) {
  return std::any_of(text.begin(), text.end(), is_blank);
}

// One word with a dot or a folder separator in it, as file names have.
bool looks_like_a_path(std::string_view text) {
  return !text.empty() && !has_blank(text) && !is_number(text) &&
         text.find_first_of("./\\:") != std::string_view::npos;
}

bool is_words(std::string_view text) {
  return !without_blanks(text).empty() && !is_number(text);
}

// What a comment with its ";" taken away looks like: a blank and then words,
// as the comments of the bundled example begin.
bool reads_like_a_comment(std::string_view text) {
  return text.size() > 1 && is_blank(text.front()) && !is_blank(text[1]) &&
         has_blank(without_blanks(text));
}

bool number_in(std::string_view text, int low, int high) {
  if (!is_number(text)) {
    return false;
  }
  std::int64_t number = parse_decimal_64(text);
  return number >= low && number <= high;
}

}  // namespace

bool same_comments(const AlignedLine& copy, const AlignedLine& original, bool first) {
  return copy.comments == original.comments ||
         (first && !copy.comments.empty() && original.comments.ends_with(copy.comments) &&
          original.comments[original.comments.size() - copy.comments.size() - 1] == '\n');
}

// Where the `count` value lines from `line` on were copied from, as a block
// of lines copied twice is: the lines just before them, whose values they
// repeat, unless each has a comment and none the comment of the line it
// repeats (values repeat by chance, comments do not); or lines further up
// whose values and comments both they repeat. Two lines or more, since a
// single line written twice is a line too many; and not lines that all
// switch something off (NONE, or empty), which a file of templates left
// unused holds many of in a row.
std::optional<int> copied_from(const std::vector<AlignedLine>& lines, int line, int count) {
  if (count < 2 || line + count > static_cast<int>(lines.size())) {
    return std::nullopt;
  }
  auto at = [&lines](int index) -> const AlignedLine& {
    return lines[static_cast<std::size_t>(index)];
  };
  auto same = [&](int original, bool comments_too) {
    bool all_commented = true;
    bool a_comment_matches = false;
    bool all_off = true;
    for (int k = 0; k < count; ++k) {
      const AlignedLine& copy = at(line + k);
      const AlignedLine& from = at(original + k);
      if (copy.accounted_for || from.accounted_for || copy.text != from.text) {
        return false;
      }
      all_off = all_off && (copy.text == kNone || without_blanks(copy.text).empty());
      bool matches = same_comments(copy, from, k == 0);
      all_commented = all_commented && !copy.comments.empty();
      a_comment_matches = a_comment_matches || matches;
      if (comments_too && (copy.comments.empty() || !matches)) {
        return false;
      }
    }
    return !all_off && (!all_commented || a_comment_matches);
  };
  if (line >= count && same(line - count, false)) {
    return line - count;
  }
  for (int original = line - count - 1; original >= 0; --original) {
    if (same(original, true)) {
      return original;
    }
  }
  return std::nullopt;
}

bool repeats(const std::vector<AlignedLine>& lines, int line, int count) {
  return copied_from(lines, line, count).has_value();
}

std::optional<int> commented_value(std::string_view comments, int position) {
  if (position < 0 || position >= kConfigValueCount) {
    return std::nullopt;
  }
  ValueKind kind = kConfigPositions[static_cast<std::size_t>(position)].kind;
  int which = 0;
  for (std::size_t end = comments.find('\n'); end != std::string_view::npos;
       comments.remove_prefix(end + 1), end = comments.find('\n'), ++which) {
    std::string_view rest = comments.substr(1, end - 1);
    std::string_view bare = without_blanks(rest);
    bool holds = false;
    if (kind == ValueKind::kTitle || kind == ValueKind::kText) {
      holds = !rest.empty() && !is_blank(rest[0]) && fits(kind, rest);
    } else if (kind == ValueKind::kPath) {
      holds = bare == kNone || (fits(kind, bare) && looks_like_a_path(bare));
    } else {
      holds = fits(kind, bare);
    }
    if (holds) {
      return which;
    }
  }
  return std::nullopt;
}

std::optional<ValueAtEnd> value_at_comment_end(std::string_view comments, int position) {
  if (position < 0 || position >= kConfigValueCount) {
    return std::nullopt;
  }
  ValueKind kind = kConfigPositions[static_cast<std::size_t>(position)].kind;
  if (kind == ValueKind::kTitle || kind == ValueKind::kText) {
    return std::nullopt;
  }
  int which = 0;
  for (std::size_t end = comments.find('\n'); end != std::string_view::npos;
       comments.remove_prefix(end + 1), end = comments.find('\n'), ++which) {
    std::string_view line = without_blanks(comments.substr(0, end));
    std::size_t cut = line.find_last_of(" \t");
    if (cut == std::string_view::npos || !has_blank(without_blanks(line.substr(1, cut)))) {
      continue;  // a value needs words before it
    }
    std::string_view last = line.substr(cut + 1);
    // A path ends with an ending, "MAIL.LOG", not with a sentence's full stop.
    std::size_t dot = last.rfind('.');
    bool ending =
        dot != std::string_view::npos && dot + 1 < last.size() && last.size() - dot - 1 <= 3 &&
        std::ranges::all_of(last.substr(dot + 1), [](char c) {
          return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
    // "or NONEMAILSTAT.ANS": a path joined to the NONE that the comments of
    // paths end with.
    constexpr std::string_view kNoneWord = kNone;
    if (kind == ValueKind::kPath && ending && last.size() > kNoneWord.size() &&
        last.starts_with(kNoneWord) && fits(kind, last.substr(kNoneWord.size()))) {
      return ValueAtEnd{which, last.substr(kNoneWord.size()), true};
    }
    bool holds = kind == ValueKind::kPath ? ending && fits(kind, last) : fits(kind, last);
    if (holds) {
      return ValueAtEnd{which, last};
    }
    // "edges0": the line's end lost, the number joined to the last word.
    std::size_t digits = last.find_last_not_of("0123456789") + 1;
    char before = digits > 0 ? last[digits - 1] : ' ';
    bool after_a_letter = (before >= 'A' && before <= 'Z') || (before >= 'a' && before <= 'z');
    if (kind != ValueKind::kPath && after_a_letter && digits < last.size() &&
        fits(kind, last.substr(digits))) {
      return ValueAtEnd{which, last.substr(digits), true};
    }
  }
  return std::nullopt;
}

bool holds_two_numbers(std::string_view text) {
  constexpr std::string_view kBetween = " \t,;";
  text = without_blanks(text);
  std::size_t cut = text.find_first_of(kBetween);
  std::size_t next = text.find_first_not_of(kBetween, cut);
  return next != std::string_view::npos && is_number(text.substr(0, cut)) &&
         is_number(text.substr(next));
}

int values_side_by_side(std::string_view text) {
  constexpr std::string_view kBetween = " \t,;";
  int words = 0;
  int values = 0;
  for (std::size_t at = text.find_first_not_of(kBetween); at != std::string_view::npos;) {
    std::size_t end = std::min(text.find_first_of(kBetween, at), text.size());
    std::string_view word = text.substr(at, end - at);
    ++words;
    values += is_number(word) || word == kNone || looks_like_a_path(word) ? 1 : 0;
    at = text.find_first_not_of(kBetween, end);
  }
  return values >= 4 && 2 * values >= words ? values : 0;
}

std::optional<TwoValues> two_values(std::string_view text, int position) {
  auto words = [](int place) {
    ValueKind kind = kConfigPositions[static_cast<std::size_t>(place)].kind;
    return kind == ValueKind::kTitle || kind == ValueKind::kText;
  };
  if (position < 0 || position + 1 >= kConfigValueCount) {
    return std::nullopt;
  }
  if (words(position) && words(position + 1)) {
    // Two titles or texts split by "|", as one writes two lines on one.
    std::size_t bar = text.find(" | ");
    if (bar == std::string_view::npos) {
      return std::nullopt;
    }
    TwoValues values{without_blanks(text.substr(0, bar)), without_blanks(text.substr(bar + 3))};
    bool both = fits(kConfigPositions[static_cast<std::size_t>(position)].kind, values.first) &&
                fits(kConfigPositions[static_cast<std::size_t>(position + 1)].kind, values.second);
    return both ? std::optional<TwoValues>(values) : std::nullopt;
  }
  if (words(position) || words(position + 1)) {
    return std::nullopt;
  }
  constexpr std::string_view kBetween = " \t,;";
  std::size_t cut = text.find_first_of(kBetween);
  std::size_t next = text.find_first_not_of(kBetween, cut);
  if (cut == std::string_view::npos || next == std::string_view::npos) {
    return std::nullopt;
  }
  TwoValues values{text.substr(0, cut), text.substr(next)};
  if (!fits(kConfigPositions[static_cast<std::size_t>(position)].kind, values.first) ||
      !fits(kConfigPositions[static_cast<std::size_t>(position + 1)].kind, values.second)) {
    return std::nullopt;
  }
  return values;
}

bool fits(ValueKind kind, std::string_view text) {
  switch (kind) {
    case ValueKind::kTitle:
      return is_words(text) && !looks_like_a_path(text) && text != kNone;
    case ValueKind::kPath:
      return text == kNone || (!text.empty() && !has_blank(text) && !is_number(text));
    case ValueKind::kTemplate:
      return without_blanks(text).empty() || fits(ValueKind::kPath, text);
    case ValueKind::kText:
      return is_words(text) && !looks_like_a_path(text);
    case ValueKind::kAttribute:
      return number_in(text, 0, 1);
    case ValueKind::kForegroundCode:
      return number_in(text, 30, 37);
    case ValueKind::kBackgroundCode:
      return number_in(text, 40, 47);
  }
  return false;
}

bool goes_on_with_comment(const AlignedLine& line) {
  constexpr std::size_t kWrapColumn = 70;
  constexpr std::size_t kLongComment = 50;
  if (line.comments.empty() || line.accounted_for || is_number(line.text) ||
      looks_like_a_path(without_blanks(line.text)) || without_blanks(line.text).empty() ||
      without_blanks(line.text).size() > 40) {
    return false;
  }
  std::string_view comments = line.comments.substr(0, line.comments.size() - 1);
  std::string_view last = comments.substr(comments.rfind('\n') + 1);
  std::string_view text = without_blanks(line.text);
  std::size_t first_word = std::min(text.find_first_of(" \t"), text.size());
  return last.size() >= kLongComment &&
         std::string_view(".!?").find(last.back()) == std::string_view::npos &&
         last.size() + 1 + first_word > kWrapColumn;
}

std::string_view other_comment_mark(std::string_view text) {
  text = without_blanks(text);
  for (std::string_view start : {"#", "//", "::", "REM ", "rem ", "'", "--"}) {
    if (text.starts_with(start)) {
      return start;
    }
  }
  return {};
}

bool second_value(const std::vector<AlignedLine>& lines, int line, int position) {
  if (line < 1 || line >= static_cast<int>(lines.size()) || position < 0 ||
      position >= kConfigValueCount) {
    return false;
  }
  auto commented =
      std::ranges::count_if(lines, [](const AlignedLine& at) { return !at.comments.empty(); });
  ValueKind kind = kConfigPositions[static_cast<std::size_t>(position)].kind;
  const AlignedLine& before = lines[static_cast<std::size_t>(line - 1)];
  const AlignedLine& here = lines[static_cast<std::size_t>(line)];
  return 2 * commented > static_cast<long>(lines.size()) && here.comments.empty() &&
         !before.accounted_for && !here.accounted_for && fits(kind, before.text) &&
         fits(kind, here.text);
}

bool continues(const std::vector<AlignedLine>& lines, int line, int position) {
  if (line < 1 || line >= static_cast<int>(lines.size()) || position < 0 ||
      position >= kConfigValueCount) {
    return false;
  }
  ValueKind kind = kConfigPositions[static_cast<std::size_t>(position)].kind;
  const AlignedLine& before = lines[static_cast<std::size_t>(line - 1)];
  const AlignedLine& here = lines[static_cast<std::size_t>(line)];
  // The rest may be a name, "Alexi/Mail", but not a number, NONE or a file.
  auto words = [](std::string_view text) {
    return is_words(text) && without_blanks(text) != kNone &&
           (!looks_like_a_path(text) || text.find('.') == std::string_view::npos);
  };
  // A line the same as the one before is a repeat, not the rest of it; two
  // titles too long for one together are two titles.
  bool fits_joined = kind != ValueKind::kTitle ||
                     without_blanks(before.text).size() + 1 + without_blanks(here.text).size() <=
                         Config::kTitleLimit;
  return (kind == ValueKind::kTitle || kind == ValueKind::kText) && fits_joined &&
         here.comments.empty() && before.text != here.text && !before.accounted_for &&
         !here.accounted_for && words(before.text) && !reads_like_a_comment(before.text) &&
         words(here.text);
}

LineLook look_of(const std::vector<AlignedLine>& lines, int line) {
  std::string_view text = lines[static_cast<std::size_t>(line)].text;
  if (without_blanks(text).empty()) {
    return LineLook::kEmpty;
  }
  if (reads_like_a_comment(text)) {
    return LineLook::kComment;
  }
  if (!other_comment_mark(text).empty()) {
    return LineLook::kOtherComment;
  }
  if (goes_on_with_comment(lines[static_cast<std::size_t>(line)])) {
    return LineLook::kCommentRest;
  }
  // "[QUORVELD]", the heading of a section of an INI file.
  std::string_view bare = without_blanks(text);
  if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') {
    return LineLook::kSection;
  }
  // NONE after NONE is how a sysop switches off neighbouring items (the top
  // and the bottom text, two bulletins): no slip of the hand.
  if (line > 0 && lines[static_cast<std::size_t>(line - 1)].text == text &&
      without_blanks(text) != kNone) {
    return LineLook::kRepeat;
  }
  return LineLook::kOther;
}

}  // namespace quorveld
