/*
 * Judges the title lines and the top and bottom texts of a configuration for what callers would
 * see otherwise than was likely meant. The public functions pack a value's number and line into a
 * Place and pass it to the overloads that do the work. Those first settle whether the value is a
 * try at NONE or has blanks around it, and then go on to the checks of its content, many of them
 * shared by titles and texts. The small finders return the part they recognise, or nothing, and
 * leave the wording to the judge that calls them. The order of the checks is the order of the
 * findings.
 */
#include "check/text_findings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/visible_text.h"
#include "bulletins/rip_bulletin.h"
#include "check/path_expansions.h"
#include "check/path_mistakes.h"
#include "check/reading_findings.h"
#include "check/text_codes.h"
#include "check/value_findings.h"
#include "check/words.h"
#include "input/config_positions.h"

namespace quorveld {
namespace {

// Keeps the two numbers together, and also sets the overloads that work on it apart from the
// public ones, which take two ints.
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
    // A `besides` of '\0' means that no byte is passed over, so a NUL in the text is still found
    // with the default.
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
  // A UTF-8 character has at most 4 bytes, so one that crosses the limit must start in the last 3
  // places before it. At kLimit - 1 a length of 2 crosses; at kLimit - 3 a length of 3 just fits.
  // The text must be longer than the limit, as it is where judge_title calls this.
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
    // A "<" that is never closed gives an empty name, which fails the test below like "<>" does.
    std::string_view inside =
        close == std::string_view::npos ? "" : text.substr(open + 1, close - open - 1);
    inside = inside.starts_with('/') ? inside.substr(1) : inside;
    // Only 1 to 10 letters count as a name, so a tag with attributes is not recognised, nor is an
    // arrow. In "<- back <b>" the first "<" fails for its hyphen and blanks, and the search goes
    // on to find "<b>".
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
  // Goes by place in the text, not by the order of the table, so the entity returned is the one
  // that stands first.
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
      // With no closing brace after this one there is none for a later opening brace either, so
      // the search can end.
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
      // For "{{sysop}}" the first closing brace is at 7, and the second one after it is taken in
      // too, which gives all 9 characters. A doubled opening with a single closing brace ends at
      // that one.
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
  // Digits at the end are dropped after the blanks, so "Title 2" becomes TITLE2 and then TITLE.
  // The whole must then equal a label; words that merely start with one do not count.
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
  // The colon must be among the first 17 characters and have something after it. "Title 2: News"
  // has it at 7 and gives 8, so the length takes in the colon and the caller can cut the text
  // there.
  if (colon == std::string_view::npos || colon > 16 || colon + 1 >= text.size()) {
    return 0;
  }
  return is_label(text.substr(0, colon)) ? colon + 1 : 0;
}

// The first placeholder of printf in a text, "%s" or "%d", or nothing.
std::optional<std::string_view> printf_placeholder(std::string_view text) {
  for (std::size_t at = text.find('%'); at != std::string_view::npos && at + 1 < text.size();
       at = text.find('%', at + 1)) {
    // A letter right after the placeholder means an ordinary word: "100%sure" is passed over,
    // while "%s" at the end or before a blank or a sign is reported.
    bool letter_after =
        at + 2 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 2]));
    if (std::string_view("sdiu").find(text[at + 1]) != std::string_view::npos && !letter_after) {
      return text.substr(at, 2);
    }
  }
  return std::nullopt;
}

// A command a shell would run and put its output in place of, "$(date)" or
// "`date`", or nothing.
std::optional<std::string_view> shell_command(std::string_view text) {
  for (std::string_view open : {"$(", "`"}) {
    std::size_t at = text.find(open);
    // The end is searched for after the opening, as a backtick would otherwise find itself.
    // Something must stand between the two, so "$()" is no command; "$(date)" closes at 6 and is
    // returned whole.
    std::size_t close =
        at == std::string_view::npos ? at : text.find(open == "`" ? '`' : ')', at + open.size());
    if (close != std::string_view::npos && close > at + open.size()) {
      return text.substr(at, close - at + 1);
    }
  }
  return std::nullopt;
}

// A comment joined to a title too long for one, as deleting the line end
// between them leaves it: "Report; Title line 2 of the bulletin"; npos where
// there is none.
std::size_t glued_comment(std::string_view text) {
  std::size_t at = text.find(';');
  // Looks only at titles over the limit whose semicolon lies within it and follows a word
  // directly. A title that fits may well hold a semicolon that is meant.
  if (text.size() <= Config::kTitleLimit || at == std::string_view::npos || at == 0 ||
      at > Config::kTitleLimit || is_blank(text[at - 1])) {
    return std::string_view::npos;
  }
  std::string_view rest = text.substr(at + 1);
  // What follows must be a single blank and then at least two words, as a comment would be; a
  // single word after the semicolon is taken as part of the title.
  bool words = rest.size() > 1 && is_blank(rest[0]) && !is_blank(rest[1]) &&
               without_blanks(rest).find(' ') != std::string_view::npos;
  return words ? at : std::string_view::npos;
}

// A title or text written as a path would be: with a comment after it, or in
// quotes, which the bulletins show as they stand.
void judge_written_as_a_path(FindingList& found, Place at, std::string_view text,
                             std::string_view shows) {
  bool title = kConfigPositions[static_cast<std::size_t>(at.value)].kind == ValueKind::kTitle;
  std::string what = title ? "the title" : "the text";
  // A label alone and a label before other words exclude each other. The checks for variables, a
  // shell command and the chain further down run whatever was found here, so one line can get
  // several warnings.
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
  // All the variables go into one warning, joined, so that a line with several of them does not
  // fill the report.
  if (std::vector<std::string> variables = variables_in(text); !variables.empty()) {
    bool one = variables.size() == 1;
    found.warn(at.value, at.line,
               what + " holds " + joined(variables) +
                   ", which a batch file or a shell would fill " + "in; " + std::string(shows) +
                   (one ? " it as it stands" : " them as they stand"),
               "write the words themselves in " + std::string(one ? "its" : "their") + " place");
  }
  // Kept for the chain below, where a command already reported turns off the search for
  // placeholders.
  std::optional<std::string_view> command = shell_command(text);
  if (command) {
    found.warn(at.value, at.line,
               what + " holds " + quoted_escaped(*command) +
                   ", a command that a shell would run and put its output in place of; " +
                   std::string(shows) + " it as it stands",
               "write the words themselves in its place (the period row gives the dates)");
  }
  std::size_t comment = comment_after(text);
  // Only titles have the limit that glued_comment goes by, so a text is checked for the usual form
  // of a comment alone.
  if (comment == std::string_view::npos && title) {
    comment = glued_comment(text);
  }
  // From here on at most one finding is added: the first form that fits wins, and a comment comes
  // before the quotes and everything after them.
  if (comment != std::string_view::npos) {
    found.warn(at.value, at.line,
               what + " ends with a comment (" +
                   quoted_escaped(without_blanks(text.substr(comment))) + "), which " +
                   std::string(shows) + " as part of it",
               "remove the comment, or put it on a line of its own that starts with \";\"");
  } else if (in_quotes(text)) {
    // Two quotes alone, as other files write an empty text: here NONE is.
    bool empty = without_blanks(text).size() == 2;
    // Two quotes with nothing between them get the fix NONE in a text. A title has no such word,
    // as judge_title warns, so there the quotes are just to be removed.
    found.warn(at.value, at.line, what + " is in quotes, which " + std::string(shows),
               empty && !title ? "write NONE for no text" : "remove the quotes");
  } else if (std::size_t newline = text.find("\\n"); newline != std::string_view::npos) {
    // This looks for a backslash and an n as two characters, not for a real line end.
    found.warn(at.value, at.line,
               what + " holds \"\\n\", which starts no new line here: " + std::string(shows) +
                   " the two characters",
               "remove the \"\\n\": " + what + " is one line");
  } else if (std::size_t tab = text.find("\\t"); tab != std::string_view::npos) {
    found.warn(at.value, at.line,
               what + " holds \"\\t\", which is no tab here: " + std::string(shows) +
                   " the two characters",
               "write a space in place of the \"\\t\"");
  } else if (std::optional<std::string_view> field = command ? std::nullopt
                                                     : placeholder(text)
                                                         ? placeholder(text)
                                                         : printf_placeholder(text)) {
    // Braces are looked for before printf's forms. Neither is looked for where a shell command was
    // found: in "`date +%s`" the "%s" belongs to the command already named.
    found.warn(at.value, at.line,
               what + " holds " + quoted_escaped(*field) +
                   ", a placeholder of other programs, which " + std::string(shows) +
                   " as it stands: nothing here fills it in",
               "write the words themselves in its place (the period row gives the dates)");
  } else if (std::optional<std::pair<std::string_view, std::string_view>> entity =
                 html_entity(text)) {
    // The pair holds the entity as written and the character it stands for, so the fix can give
    // the exact replacement.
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
    // A line that is a single backslash does not get here, since removing it would leave nothing.
    found.warn(at.value, at.line,
               what + " ends with \"\\\", which carries nothing over to the next line here; " +
                   std::string(shows) + " it",
               "remove the \"\\\" at the end");
  } else if (std::string_view bare = without_blanks(text);
             bare.size() > 1 && std::ranges::count(bare, '"') == 1 &&
             (bare.front() == '"' || bare.back() == '"')) {
    // Exactly one double quote, at the start or the end, of a line longer than that quote. A quote
    // inside the words, or a second one anywhere, is left alone, as it may be meant.
    found.warn(at.value, at.line,
               what + (bare.front() == '"' ? " starts" : " ends") +
                   " with a quote that no other quote pairs, which " + std::string(shows),
               "remove the quote");
  }
}

// UTF-8 in a title or text, which the bulletins send byte by byte to
// callers whose terminals read code page 437.
void judge_utf8(FindingList& found, Place at, std::string_view text) {
  bool title = kConfigPositions[static_cast<std::size_t>(at.value)].kind == ValueKind::kTitle;
  for (std::size_t k = 0; k < text.size(); ++k) {
    // Stops at the first character found, since one finding stands for the whole line. The column
    // counts bytes from 1, so each UTF-8 character before a place would count as several.
    if (std::size_t length = utf8_length_at(text, k)) {
      found.warn(at.value, at.line,
                 std::string(title ? "the title" : "the text") + " holds UTF-8 text (" +
                     escaped_bytes(text.substr(k, length)) + " at column " + std::to_string(k + 1) +
                     "), which callers see as other characters",
                 "write it in code page 437 or plain ASCII");
      return;
    }
  }
}

// A tab between two words, where a blank was meant.
bool tab_between_words(std::string_view text, std::size_t at) {
  // Both neighbours must exist and not be blank: then removing the tab would join two words, and
  // the caller advises a blank in its place.
  return text[at] == '\t' && at > 0 && at + 1 < text.size() && !is_blank(text[at - 1]) &&
         !is_blank(text[at + 1]);
}

void judge_title(FindingList& found, Place at, std::string_view text) {
  const std::string_view meaning = kConfigPositions[static_cast<std::size_t>(at.value)].meaning;
  NoneLook look = none_look(text);
  // A title has no word that switches it off, so even an exact NONE is reported here, and so are
  // misspellings and slips of it. The return keeps the later checks from adding to a line that is
  // to be emptied or kept as it is.
  if (upper_case(without_blanks(text)) == kNone || look == NoneLook::kMisspelt ||
      look == NoneLook::kSlip) {
    found.warn(at.value, at.line,
               quoted_escaped(text) + " switches no title off: the bulletins show it as " +
                   std::string(meaning),
               "for an empty title line, leave line " + std::to_string(at.line) + " empty" +
                   (look == NoneLook::kSlip ? ", or keep it if it is meant" : ""));
    return;
  }
  judge_setting(found, at.value, at.line, text,
                "the bulletins show the whole line as " + std::string(meaning));
  judge_written_as_a_path(found, at, text, "the bulletins show");
  // Blanks at the ends are reported only after the checks of what is written, and do not keep the
  // length and the codes from being checked too.
  if (std::string blanks = blanks_around(text); !blanks.empty()) {
    found.warn(at.value, at.line,
               "the title has " + blanks + ", which " + (one_tab_around(text) ? "moves" : "move") +
                   " it off the centre",
               "remove " + them(text));
  }
  if (text.size() > Config::kTitleLimit) {
    std::string_view dropped = text.substr(Config::kTitleLimit);
    // Quotes at most 20 of the dropped characters: with 25 over the limit the message shows 20 and
    // adds "and 5 characters more".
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
  // Covers the commands written out as well, since it turns to judge_written_commands where the
  // title holds no escape byte. Calling that here too would report them twice.
  judge_terminal_commands(found, at.value, at.line, text);
  judge_other_boards_codes(found, at.value, at.line, text);
  // The escape byte is passed over because the terminal commands were named above. Without that, a
  // title with a colour command would get a second finding for the same byte.
  std::size_t control = find_control(text, kEscape);
  if (control != std::string_view::npos) {
    found.warn(at.value, at.line,
               "the title holds the control byte " + escaped_bytes(text.substr(control, 1)) +
                   " at column " + std::to_string(control + 1),
               tab_between_words(text, control) ? "replace it with a blank" : "remove it");
  }
  judge_utf8(found, at, text);
}

// An empty text is a line of its own in every bulletin; the RIP bulletin
// ends with the command that clears the caller's screen after a bottom text.
void judge_empty_text(FindingList& found, Place at, std::string_view text, const Config* config) {
  bool top = at.value == kTopTextValue;
  // Without a configuration nothing is known of the RIP bulletin, so the clearing of the screen is
  // left out. It is mentioned only for the bottom text, and only where the RIP bulletin is
  // switched on.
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
  // Comes before the look at NONE, so that blanks alone are judged as an empty line. It also
  // returns, as neither the width nor the control bytes matter then.
  if (without_blanks(text).empty()) {
    return judge_empty_text(found, at, text, config);
  }
  // The looks that are neither far from NONE nor NONE with blanks around it share the problem and
  // differ in the fix. A slip may be a real word, so there the sysop may keep it.
  if (look != NoneLook::kFar && look != NoneLook::kBlanks) {
    found.warn(at.value, at.line,
               quoted_escaped(text) + " is not NONE: every bulletin shows it as a line of text",
               look == NoneLook::kOtherCase ? "write NONE in upper case to switch it off"
               : look == NoneLook::kSlip    ? "write NONE for no text, or keep it if it is meant"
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
    // Reached only where the text is no try at NONE and has no tab at its ends, so that a line
    // with one clear fault does not collect further warnings on its wording.
    judge_setting(found, at.value, at.line, text,
                  "every bulletin shows the whole line as a line of text");
    judge_written_as_a_path(found, at, text, "every bulletin shows");
    // Called directly, unlike for a title: real escape bytes in a text are not judged as terminal
    // commands here, but fall to the check for control bytes at the end.
    judge_written_commands(found, at.value, at.line, text);
    judge_other_boards_codes(found, at.value, at.line, text);
    judge_utf8(found, at, text);
  }
  // A caller's screen has 80 columns; terminal commands take none.
  constexpr std::size_t kScreenColumns = 80;
  std::size_t columns = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    // Steps over the whole command, less the one the loop adds. ESC[1;31m before 80 letters makes
    // 87 bytes but 80 columns, so it gets no warning; other control bytes also count as none.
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
  // Applies to every text that is not blank, whichever branch was taken above. No byte is passed
  // over, so an escape byte counts as well; only the first one is named.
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
