#include "check/text_findings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/visible_text.h"
#include "bulletins/rip_bulletin.h"
#include "check/path_mistakes.h"
#include "check/reading_findings.h"
#include "check/value_findings.h"
#include "check/words.h"
#include "input/config_positions.h"

namespace quorveld {
namespace {

struct Place {
  int value;
  int line;
};

// The first control byte inside the blanks at the ends, or npos: a tab at
// either end is named as a blank. With `besides`, a byte another finding
// names is passed over.
std::size_t find_control(std::string_view text, char besides = '\0') {
  BlankEnds ends = blank_ends(text);
  for (std::size_t at = ends.before.size(); at < text.size() - ends.after.size(); ++at) {
    if (is_control_byte(static_cast<unsigned char>(text[at])) &&
        (text[at] != besides || besides == '\0')) {
      return at;
    }
  }
  return std::string_view::npos;
}

// Whether the cut after Config::kTitleLimit falls inside a UTF-8 sequence.
bool cuts_a_character(std::string_view text) {
  constexpr std::size_t kLimit = Config::kTitleLimit;
  for (std::size_t k = kLimit - 3; k < kLimit; ++k) {
    if (utf8_length_at(text, k) > kLimit - k) {
      return true;
    }
  }
  return false;
}

// The line is written as an INI file's setting, "TITLE=...", and a run
// takes all of it; `what` says what a run does with it.
void judge_setting(FindingList& found, int value, int line, std::string_view text,
                   std::string_view what) {
  if (std::optional<PathMistake> mistake = setting_mistake(text, what)) {
    found.warn(value, line, mistake->problem, mistake->fix);
  }
}

// The first HTML tag in a text, "<b>" or "</font>", or nothing.
std::optional<std::string_view> html_tag(std::string_view text) {
  for (std::size_t open = text.find('<'); open != std::string_view::npos;
       open = text.find('<', open + 1)) {
    std::size_t close = text.find('>', open);
    std::string_view inside =
        close == std::string_view::npos ? "" : text.substr(open + 1, close - open - 1);
    inside = inside.starts_with('/') ? inside.substr(1) : inside;
    bool name = !inside.empty() && inside.size() <= 10 && std::ranges::all_of(inside, [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (name) {
      return text.substr(open, close - open + 1);
    }
  }
  return std::nullopt;
}

// The first HTML entity in a text, "&amp;" or "&#39;", and the character
// it stands for; nothing where there is none.
std::optional<std::pair<std::string_view, std::string_view>> html_entity(std::string_view text) {
  constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
      {"&amp;", "&"},  {"&lt;", "<"},  {"&gt;", ">"},   {"&quot;", "\""},
      {"&apos;", "'"}, {"&#39;", "'"}, {"&nbsp;", " "}, {"&#34;", "\""}};
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    for (const auto& [entity, character] : kEntities) {
      if (text.substr(at).starts_with(entity)) {
        return std::make_pair(text.substr(at, entity.size()), character);
      }
    }
  }
  return std::nullopt;
}

// The first placeholder of other programs' templates in a text, "{date}" or
// "{{sysop}}": a word between braces.
std::optional<std::string_view> placeholder(std::string_view text) {
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    std::string_view inside = text.substr(open + 1, close - open - 1);
    bool doubled = inside.starts_with('{');
    inside.remove_prefix(doubled ? 1 : 0);
    bool word = !inside.empty() && inside.size() <= 20 && std::ranges::all_of(inside, [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
             c == '_' || c == ' ' || c == ':' || c == '-';
    });
    if (word) {
      std::size_t end = close + 1 + (doubled && text.substr(close + 1).starts_with('}') ? 1 : 0);
      return text.substr(open, end - open);
    }
  }
  return std::nullopt;
}

// Whether the words name a title's or text's place, as other files label
// one: "Title 2", "Top text", "Header".
bool is_label(std::string_view words) {
  std::string label;
  for (char c : upper_case(words)) {
    label += is_blank(c) ? "" : std::string(1, c);
  }
  while (!label.empty() && label.back() >= '0' && label.back() <= '9') {
    label.pop_back();
  }
  constexpr std::string_view kLabels[] = {"TITLE",  "TITLELINE",  "LINE",    "HEADER",
                                          "FOOTER", "TOP",        "TOPTEXT", "BOTTOM",
                                          "TEXT",   "BOTTOMTEXT", "HEADING"};
  return std::ranges::find(kLabels, label) != std::end(kLabels);
}

// A label before the words, "Title 2:", "Top text:"; its length, or 0.
std::size_t label_length(std::string_view text) {
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon > 16 || colon + 1 >= text.size()) {
    return 0;
  }
  return is_label(text.substr(0, colon)) ? colon + 1 : 0;
}

// The first placeholder of printf in a text, "%s" or "%d", or nothing.
std::optional<std::string_view> printf_placeholder(std::string_view text) {
  for (std::size_t at = text.find('%'); at != std::string_view::npos && at + 1 < text.size();
       at = text.find('%', at + 1)) {
    bool letter_after =
        at + 2 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 2]));
    if (std::string_view("sdiu").find(text[at + 1]) != std::string_view::npos && !letter_after) {
      return text.substr(at, 2);
    }
  }
  return std::nullopt;
}

// A title or text written as a path would be: with a comment after it, or in
// quotes, which the bulletins show as they stand.
void judge_written_as_a_path(FindingList& found, Place at, std::string_view text,
                             std::string_view shows) {
  bool title = kConfigPositions[static_cast<std::size_t>(at.value)].kind == ValueKind::kTitle;
  std::string what = title ? "the title" : "the text";
  if (is_label(without_blanks(text))) {
    found.warn(at.value, at.line,
               what + " is " + quoted_escaped(without_blanks(text)) +
                   ", a label with no words after it, which " + std::string(shows) +
                   " as it stands",
               "write the words of " + what + " on line " + std::to_string(at.line) +
                   (title ? ", or leave it empty for none" : ", or NONE for none"));
  } else if (std::size_t label = label_length(text); label > 0) {
    found.warn(
        at.value, at.line,
        what + " starts with " + quoted_escaped(text.substr(0, label)) + ", a label, which " +
            std::string(shows) + " as part of it: a value's place alone says what it is",
        "write only the words after it: " + quoted_escaped(without_blanks(text.substr(label))));
  }
  if (std::vector<std::string> variables = variables_in(text); !variables.empty()) {
    bool one = variables.size() == 1;
    found.warn(at.value, at.line,
               what + " holds " + joined(variables) +
                   ", which a batch file or a shell would fill " + "in; " + std::string(shows) +
                   (one ? " it as it stands" : " them as they stand"),
               "write the words themselves in " + std::string(one ? "its" : "their") + " place");
  }
  if (std::size_t comment = comment_after(text); comment != std::string_view::npos) {
    found.warn(at.value, at.line,
               what + " ends with a comment (" +
                   quoted_escaped(without_blanks(text.substr(comment))) + "), which " +
                   std::string(shows) + " as part of it",
               "remove the comment, or put it on a line of its own that starts with \";\"");
  } else if (in_quotes(text)) {
    found.warn(at.value, at.line, what + " is in quotes, which " + std::string(shows),
               "remove the quotes");
  } else if (std::size_t newline = text.find("\\n"); newline != std::string_view::npos) {
    found.warn(at.value, at.line,
               what + " holds \"\\n\", which starts no new line here: " + std::string(shows) +
                   " the two characters",
               "remove the \"\\n\": " + what + " is one line");
  } else if (std::size_t tab = text.find("\\t"); tab != std::string_view::npos) {
    found.warn(at.value, at.line,
               what + " holds \"\\t\", which is no tab here: " + std::string(shows) +
                   " the two characters",
               "write a space in place of the \"\\t\"");
  } else if (std::optional<std::string_view> field =
                 placeholder(text) ? placeholder(text) : printf_placeholder(text)) {
    found.warn(at.value, at.line,
               what + " holds " + quoted_escaped(*field) +
                   ", a placeholder of other programs, which " + std::string(shows) +
                   " as it stands: nothing here fills it in",
               "write the words themselves in its place (the period row gives the dates)");
  } else if (std::optional<std::pair<std::string_view, std::string_view>> entity =
                 html_entity(text)) {
    found.warn(at.value, at.line,
               what + " holds the HTML entity " + quoted_escaped(entity->first) + ", which " +
                   std::string(shows) + " as it stands",
               "write " + quoted_escaped(entity->second) + " in its place");
  } else if (std::optional<std::string_view> tag = html_tag(text)) {
    found.warn(at.value, at.line,
               what + " holds the HTML tag " + quoted_escaped(*tag) + ", which " +
                   std::string(shows) + " as it stands",
               "remove the tags; the colour values give " + what + " its colours");
  } else if (without_blanks(text).ends_with('\\') && without_blanks(text).size() > 1) {
    found.warn(at.value, at.line,
               what + " ends with \"\\\", which carries nothing over to the next line here; " +
                   std::string(shows) + " it",
               "remove the \"\\\" at the end");
  } else if (std::string_view bare = without_blanks(text);
             bare.size() > 1 && std::ranges::count(bare, '"') == 1 &&
             (bare.front() == '"' || bare.back() == '"')) {
    found.warn(at.value, at.line,
               what + (bare.front() == '"' ? " starts" : " ends") +
                   " with a quote that no other quote pairs, which " + std::string(shows),
               "remove the quote");
  }
}

// The length of the terminal command that starts with the ESC at `at`: a
// control sequence (ESC, "[", parameters, then a final byte from "@" to
// "~"), or ESC and the byte after it.
std::size_t command_length(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  if (end < text.size() && text[end] == '[') {
    ++end;
    while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x3F) {
      ++end;
    }
    return (end < text.size() && text[end] >= 0x40 && text[end] <= 0x7E ? end + 1 : end) - at;
  }
  return std::min(text.size(), end + 1) - at;
}

constexpr char kEscape = '\x1B';

// The fix of what a title holds to colour itself: remove it (`one`) or
// them, since the title's own colour pair colours it.
std::string remove_from_title(int value, bool one) {
  int pair = value == kTitle1Value ? kTitle1Text : kTitle2Text;
  return std::string(one ? "remove it" : "remove them") + " (values " +
         std::to_string(colour_value_number(2 * pair)) + " and " +
         std::to_string(colour_value_number(2 * pair + 1)) + " give " +
         std::string(kConfigPositions[static_cast<std::size_t>(value)].meaning) + " its colours)";
}

// The codes of other board programs in a title or text: "|12" (pipe codes),
// "@X1F" (PCBoard's colours) and "@PAUSE@", which these bulletins show as
// they stand.
void judge_other_boards_codes(FindingList& found, int value, int line, std::string_view text) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto hex = [&digit](char c) {
    return digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  };
  std::vector<std::string> codes;
  bool actions = false;  // codes for what a board does, not colours
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string_view rest = text.substr(at);
    std::size_t length = rest.size() >= 3 && rest[0] == '|' && digit(rest[1]) && digit(rest[2]) ? 3
                         : rest.size() >= 4 && (rest.starts_with("@X") || rest.starts_with("@x")) &&
                                 hex(rest[2]) && hex(rest[3])
                             ? 4
                             : 0;
    // "@PAUSE@", "@CLS@": other boards' codes for what they do at that point.
    std::size_t close = rest.size() > 3 && rest[0] == '@' ? rest.find('@', 1) : 0;
    if (length == 0 && close != std::string_view::npos && close >= 3 && close <= 13 &&
        std::all_of(rest.begin() + 1, rest.begin() + static_cast<std::ptrdiff_t>(close),
                    [](char c) { return c >= 'A' && c <= 'Z'; })) {
      length = close + 1;
      actions = true;
    }
    if (length > 0) {
      codes.push_back(quoted_escaped(rest.substr(0, length)));
      at += length - 1;
    }
  }
  if (codes.empty()) {
    return;
  }
  bool one = codes.size() == 1;
  bool title = kConfigPositions[static_cast<std::size_t>(value)].kind == ValueKind::kTitle;
  std::size_t code_bytes = 0;
  for (const std::string& code : codes) {
    code_bytes += code.size() - 2;  // without its quotes
  }
  bool only_codes = without_blanks(text).size() == code_bytes;
  found.warn(value, line,
             std::string(title ? "the title" : "the text") + " holds " + joined(codes) + ", " +
                 (one ? "a " : "") + (actions ? "code" : "colour code") + (one ? "" : "s") +
                 " of other board programs, which the bulletins show as " +
                 (one ? "it stands" : "they stand"),
             title        ? remove_from_title(value, one)
             : only_codes ? "write NONE in place of the line: the bulletins have no such codes"
                          : std::string(one ? "remove it" : "remove them"));
}

// Terminal commands written as an editor shows them, "^[[1;31m" with "^["
// for the escape byte, or as a shell writes them, "\e[1;31m" or
// "\033[1;31m": the bulletins show the characters.
void judge_written_commands(FindingList& found, Place at, std::string_view text) {
  constexpr std::string_view kSpellings[] = {"^[",    "\\e",   "\\E",     "\\033",
                                             "\\x1b", "\\x1B", "\\u001b", "\\u001B",
                                             "<ESC>", "ESC",   "Esc",     "<esc>"};
  std::vector<std::string> commands;
  std::string_view spelling;
  for (std::size_t k = 0; k < text.size(); ++k) {
    for (std::string_view escape : kSpellings) {
      std::string_view rest = text.substr(k);
      // A caret stands for the escape byte before "[" alone; a shell's
      // escape is one before any command.
      if (rest.starts_with(escape) &&
          (escape == "^[" || rest.substr(escape.size()).starts_with('['))) {
        std::size_t length = escape.size() - 1 + command_length(text, k + escape.size() - 1);
        commands.push_back(quoted_escaped(text.substr(k, length)));
        spelling = spelling.empty() ? escape : spelling;
        k += length - 1;
        break;
      }
    }
  }
  if (commands.empty()) {
    return;
  }
  bool one = commands.size() == 1;
  bool title = kConfigPositions[static_cast<std::size_t>(at.value)].kind == ValueKind::kTitle;
  found.warn(at.value, at.line,
             std::string(title ? "the title" : "the text") + " holds " + joined(commands) + ", " +
                 (one ? "a terminal command" : "terminal commands") + " written as " +
                 (spelling == "^["             ? "an editor shows"
                  : spelling.starts_with('\\') ? "a shell writes"
                                               : "a manual writes") +
                 " them, with " + quoted_escaped(spelling) +
                 " for the escape byte: the bulletins show the characters",
             title ? remove_from_title(at.value, one)
                   : std::string(one ? "remove it" : "remove them") +
                         ": the bulletins send a terminal command only where the text holds the "
                         "escape byte itself");
}

// Terminal commands in a title: every bulletin sends them as they stand,
// and the centring counts them as characters that show.
void judge_terminal_commands(FindingList& found, int value, int line, std::string_view text) {
  std::vector<std::string> commands;
  std::size_t bytes = 0;
  for (std::size_t at = text.find(kEscape); at < text.size(); at = text.find(kEscape, at)) {
    std::size_t length = command_length(text, at);
    commands.push_back(quoted_escaped(text.substr(at, length)) + " at column " +
                       std::to_string(at + 1));
    bytes += length;
    at += length;
  }
  if (commands.empty()) {
    judge_written_commands(found, Place{value, line}, text);
    return;
  }
  bool one = commands.size() == 1;
  std::string columns = std::to_string(bytes) + (bytes == 1 ? " column" : " columns");
  found.warn(value, line,
             "the title holds " +
                 (one ? std::string("the terminal command ")
                      : std::to_string(commands.size()) + " terminal commands, ") +
                 joined(commands) + ", which every bulletin sends to callers as " +
                 (one ? "it stands" : "they stand") + ": the centring counts " +
                 (one ? "its " : "their ") + std::to_string(bytes) +
                 " characters, which show none, so the box's right edge on that row moves " +
                 columns + " to the left",
             remove_from_title(value, one));
}

void judge_title(FindingList& found, Place at, std::string_view text) {
  const std::string_view meaning = kConfigPositions[static_cast<std::size_t>(at.value)].meaning;
  if (upper_case(without_blanks(text)) == kNone || none_look(text) == NoneLook::kMisspelt) {
    found.warn(at.value, at.line,
               quoted_escaped(text) + " switches no title off: the bulletins show it as " +
                   std::string(meaning),
               "for an empty title line, leave line " + std::to_string(at.line) + " empty");
    return;
  }
  judge_setting(found, at.value, at.line, text,
                "the bulletins show the whole line as " + std::string(meaning));
  judge_written_as_a_path(found, at, text, "the bulletins show");
  if (std::string blanks = blanks_around(text); !blanks.empty()) {
    found.warn(at.value, at.line,
               "the title has " + blanks + ", which " + (one_tab_around(text) ? "moves" : "move") +
                   " it off the centre",
               "remove " + them(text));
  }
  if (text.size() > Config::kTitleLimit) {
    std::string_view dropped = text.substr(Config::kTitleLimit);
    std::string shown = quoted_escaped(dropped.substr(0, 20));
    if (dropped.size() > 20) {
      shown += " and " + std::to_string(dropped.size() - 20) + " characters more";
    }
    found.warn(
        at.value, at.line,
        "the title has " + std::to_string(text.size()) +
            " characters; the bulletins cut it after " + std::to_string(Config::kTitleLimit) +
            (cuts_a_character(text) ? " (inside a UTF-8 character)" : "") + ", dropping " + shown,
        "shorten it to " + std::to_string(Config::kTitleLimit) + " characters");
  }
  judge_terminal_commands(found, at.value, at.line, text);
  judge_other_boards_codes(found, at.value, at.line, text);
  std::size_t control = find_control(text, kEscape);
  if (control != std::string_view::npos) {
    found.warn(at.value, at.line,
               "the title holds the control byte " + escaped_bytes(text.substr(control, 1)) +
                   " at column " + std::to_string(control + 1),
               "remove it");
  }
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (std::size_t length = utf8_length_at(text, k)) {
      found.warn(at.value, at.line,
                 "the title holds UTF-8 text (" + escaped_bytes(text.substr(k, length)) +
                     " at column " + std::to_string(k + 1) +
                     "), which callers see as other characters",
                 "write it in code page 437 or plain ASCII");
      return;
    }
  }
}

// An empty text is a line of its own in every bulletin; the RIP bulletin
// ends with the command that clears the caller's screen after a bottom text.
void judge_empty_text(FindingList& found, Place at, std::string_view text, const Config* config) {
  bool top = at.value == kTopTextValue;
  bool clears = !top && config != nullptr && config->rip_path != kNone;
  found.warn(at.value, at.line,
             std::string(top ? "the top text" : "the bottom text") +
                 (text.empty() ? " is empty" : " holds blanks alone") + ", so every bulletin " +
                 (top ? "starts" : "ends") + " with an empty line" +
                 (clears ? ", and the RIP bulletin after it with " + quoted_escaped(kRipSceneEnd) +
                               ", which clears the caller's screen"
                         : ""),
             "write NONE for no line " + std::string(top ? "above" : "below") + " the screen");
}

void judge_text(FindingList& found, Place at, std::string_view text, const Config* config) {
  NoneLook look = none_look(text);
  if (without_blanks(text).empty()) {
    return judge_empty_text(found, at, text, config);
  }
  if (look != NoneLook::kFar && look != NoneLook::kBlanks) {
    found.warn(at.value, at.line,
               quoted_escaped(text) + " is not NONE: every bulletin shows it as a line of text",
               look == NoneLook::kOtherCase ? "write NONE in upper case to switch it off"
               : look == NoneLook::kOnWord
                   ? "a text is on where it is given: write the line of text itself, or NONE "
                     "for none"
                   : "write NONE to switch it off");
  } else if (look == NoneLook::kBlanks) {
    found.warn(at.value, at.line,
               quoted_escaped(text) + " has " + blanks_around(text) +
                   ", so it is a text, not NONE: every bulletin shows it as a line of text",
               "remove " + them(text));
  } else if (std::string blanks = blanks_around(text); blanks.find("tab") != std::string::npos) {
    // Spaces around a text may be meant as they stand; a tab seldom is.
    found.warn(at.value, at.line,
               "the text has " + blanks + ", which every bulletin sends to callers as it stands",
               "remove " + them(text) + ", unless you mean to send " + them(text));
  } else {
    judge_setting(found, at.value, at.line, text,
                  "every bulletin shows the whole line as a line of text");
    judge_written_as_a_path(found, at, text, "every bulletin shows");
    judge_written_commands(found, at, text);
    judge_other_boards_codes(found, at.value, at.line, text);
  }
  // A caller's screen has 80 columns; terminal commands take none.
  constexpr std::size_t kScreenColumns = 80;
  std::size_t columns = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == kEscape) {
      k += command_length(text, k) - 1;
    } else {
      columns += static_cast<unsigned char>(text[k]) < 0x20 ? 0 : 1;
    }
  }
  if (columns > kScreenColumns) {
    found.warn(at.value, at.line,
               "the text has " + std::to_string(columns) + " characters, more than the " +
                   std::to_string(kScreenColumns) +
                   " columns of a caller's screen: it runs on to a second line",
               "shorten it to " + std::to_string(kScreenColumns) + " characters");
  }
  std::size_t control = find_control(text);
  if (control != std::string_view::npos) {
    found.warn(at.value, at.line,
               "the text holds terminal control bytes (" + escaped_bytes(text.substr(control, 1)) +
                   " at column " + std::to_string(control + 1) +
                   "), which every bulletin sends to callers as they stand",
               "remove them, unless they are terminal commands you mean to send");
  }
}

}  // namespace

void judge_title(FindingList& found, int value, int line, std::string_view text) {
  judge_title(found, Place{value, line}, text);
}

void judge_text(FindingList& found, int value, int line, std::string_view text,
                const Config* config) {
  judge_text(found, Place{value, line}, text, config);
}

}  // namespace quorveld
