#include "check/comment_places.h"

#include <string>

#include "base/ascii_case.h"
#include "check/words.h"
#include "input/config_positions.h"

namespace quorveld {
namespace {

// The largest block looked for, in value lines.
constexpr int kLargestBlock = 8;

// The words of a meaning or a comment's subject as they are compared: in
// lower case, without what stands in brackets, a leading "the" or a full
// stop, and with single blanks.
std::string plain_words(std::string_view text) {
  std::string words;
  int depth = 0;
  for (char c : text) {
    depth += c == '(' ? 1 : c == ')' && depth > 0 ? -1 : 0;
    if (depth > 0 || c == ')') {
      continue;
    }
    char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    bool blank = is_blank(lower);
    if (blank && (words.empty() || words.back() == ' ')) {
      continue;
    }
    if (lower == ',' && !words.empty() && words.back() == ' ') {
      words.pop_back();
    }
    words += blank ? ' ' : lower;
  }
  while (!words.empty() && (words.back() == ' ' || words.back() == '.')) {
    words.pop_back();
  }
  return words.starts_with("the ") ? words.substr(4) : words;
}

// What the last of `comments` says of a colour value, as the bundled
// example's comments do: whether it is the code (else the attribute), and
// of what.
struct ColourComment {
  int code = 0;
  std::string subject;
};

std::optional<ColourComment> colour_comment(std::string_view comments) {
  if (comments.empty()) {
    return std::nullopt;
  }
  comments.remove_suffix(1);
  std::string_view last = comments.substr(comments.rfind('\n') + 1);
  std::string words =
      plain_words(last.substr(std::min(last.find_first_not_of("; \t"), last.size())));
  for (std::string_view start :
       {"attribute of ", "colour code of ", "color code of ", "code of "}) {
    if (words.starts_with(start)) {
      std::string subject = plain_words(words.substr(start.size()));
      if (subject.empty()) {
        return std::nullopt;
      }
      return ColourComment{start.starts_with("attribute") ? 0 : 1, subject};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> colour_value_named(std::string_view comments) {
  std::optional<ColourComment> comment = colour_comment(comments);
  if (!comment) {
    return std::nullopt;
  }
  const int code = comment->code;
  const std::string& words = comment->subject;
  std::optional<int> named;
  for (int pair = 0; pair < kColourPairs; ++pair) {
    int value = kFirstColourValue + 2 * pair + code;
    std::string meaning = plain_words(kConfigPositions[static_cast<std::size_t>(value)].meaning);
    if (meaning == words || meaning.starts_with(words + ",")) {
      if (named) {
        return std::nullopt;
      }
      named = value;
    }
  }
  return named;
}

std::optional<MovedBlock> moved_by_comments(const std::vector<AlignedLine>& lines) {
  const int count = static_cast<int>(lines.size());
  if (count < kTopTextValue) {
    return std::nullopt;
  }
  // The line each colour value's comment names it on.
  std::vector<int> named_line(kConfigValueCount, -1);
  int named = 0;
  for (int line = kFirstColourValue; line < kTopTextValue; ++line) {
    std::optional<int> value = colour_value_named(lines[static_cast<std::size_t>(line)].comments);
    if (value && named_line[static_cast<std::size_t>(*value)] < 0) {
      named_line[static_cast<std::size_t>(*value)] = line;
      ++named;
    }
  }
  // A line lost, put in or copied leaves a value no comment names.
  if (named < ColourTable::kValues) {
    return std::nullopt;
  }
  // Whether the block moved, or swapped, puts every colour value where its
  // comment names it, and changes a value so.
  auto as_named = [&](const MovedBlock& block) {
    std::vector<int> order = lines_in_their_places(block, count);
    bool changes = false;
    for (int value = kFirstColourValue; value < kTopTextValue; ++value) {
      int line = order[static_cast<std::size_t>(value)];
      if (named_line[static_cast<std::size_t>(value)] != line) {
        return false;
      }
      changes = changes || lines[static_cast<std::size_t>(line)].text !=
                               lines[static_cast<std::size_t>(value)].text;
    }
    return changes;
  };
  for (int size = 1; size <= kLargestBlock; ++size) {
    for (int first = kFirstColourValue; first + size <= kTopTextValue; ++first) {
      for (int before = kFirstColourValue; before <= kTopTextValue; ++before) {
        bool moves = before < first || before > first + size;
        bool swaps = before >= first + size && before + size <= kTopTextValue;
        if (moves && as_named(MovedBlock{first, size, before})) {
          return MovedBlock{first, size, before};
        }
        if (swaps && as_named(MovedBlock{first, size, before, true})) {
          return MovedBlock{first, size, before, true};
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<UnnamedBlock> lines_named_nowhere(const std::vector<AlignedLine>& lines) {
  const int count = static_cast<int>(lines.size());
  const int size = count - kRequiredValueCount;
  if (size < 1 || size > kLargestBlock) {
    return std::nullopt;
  }
  auto named = [&lines](int line) {
    return colour_value_named(lines[static_cast<std::size_t>(line)].comments);
  };
  for (int first = kFirstColourValue; first + size <= kTopTextValue + size; ++first) {
    bool as_named = true;
    for (int line = first; line < first + size && as_named; ++line) {
      // Comments of the colours' kind that name nothing the bulletins have.
      as_named = !named(line) && colour_comment(lines[static_cast<std::size_t>(line)].comments);
    }
    // The colour values where their comments name them, the others of
    // their kinds.
    for (int value = 0; value < kRequiredValueCount && as_named; ++value) {
      int line = value < first ? value : value + size;
      bool colour = value >= kFirstColourValue && value < kTopTextValue;
      as_named = colour ? named(line) == value
                        : fits(kConfigPositions[static_cast<std::size_t>(value)].kind,
                               lines[static_cast<std::size_t>(line)].text);
    }
    if (as_named) {
      return UnnamedBlock{first, size};
    }
  }
  return std::nullopt;
}

}  // namespace quorveld
