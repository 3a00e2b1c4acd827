#include "check/path_mistakes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "check/path_expansions.h"
#include "check/reading_findings.h"
#include "check/words.h"
#include "system/file_system.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether the path begins with a drive ("C:", "C:\", "C:/") or a share
// ("\\server"), as only Windows writes paths.
bool is_windows_path(std::string_view path) {
  // "C:" alone names the folder Windows is in on that drive, "C:NAME" a
  // file in it.
  bool drive = path.size() >= 2 && is_letter(path[0]) && path[1] == ':';
  return drive || path.starts_with("\\\\");
}

bool is_separator(char c) {
  return c == '/' || (c == '\\' && backslash_separates_folders());
}

// Whether a setting's name says that its value is a path, "AnsiFile" or
// "LOG", as a name before blanks alone must ("MAIL STAT.ANS" is a name with
// a blank in it).
bool names_a_path(std::string_view name) {
  std::string upper = upper_case(name);
  for (std::string_view word :
       {"FILE", "PATH", "LOG", "ANSI", "ASCII", "RIP", "SCREEN", "BULLETIN", "OUT"}) {
    if (upper.find(word) != std::string::npos) {
      return true;
    }
  }
  return false;
}

bool has_ending(std::string_view name) {
  std::size_t dot = name.rfind('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < name.size();
}

// Many paths on one line: with "," between them, or blanks between names
// that each have an ending, "MAILSTAT.ANS MAILSTAT.ASC".
std::vector<std::string_view> many_paths(std::string_view text) {
  std::vector<std::string_view> paths;
  bool commas = text.find(',') != std::string_view::npos;
  std::string_view between = commas ? "," : " \t";
  for (std::size_t at = text.find_first_not_of(between); at != std::string_view::npos;) {
    std::size_t end = std::min(text.find_first_of(between, at), text.size());
    std::string_view path = without_blanks(text.substr(at, end - at));
    if (path.empty() || (!commas && !has_ending(path))) {
      return {};
    }
    paths.push_back(path);
    at = text.find_first_not_of(between, end);
  }
  return paths.size() >= 2 ? paths : std::vector<std::string_view>();
}

// The first part of the path that is a DOS short name, "MAIL~1.LOG", which
// Windows makes up for a long name: at most six characters, "~" and a
// number, and an ending of at most three; empty for none.
std::string_view short_name_in(std::string_view path) {
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find_first_of("/\\", start);
    end = end == std::string_view::npos ? path.size() : end;
    std::string_view part = path.substr(start, end - start);
    std::size_t tilde = part.find('~');
    std::size_t dot = part.find('.', tilde == std::string_view::npos ? 0 : tilde);
    std::string_view number =
        tilde == std::string_view::npos
            ? std::string_view()
            : part.substr(tilde + 1,
                          (dot == std::string_view::npos ? part.size() : dot) - tilde - 1);
    bool short_name = tilde != std::string_view::npos && tilde >= 1 && tilde <= 6 &&
                      !number.empty() && number.size() <= 2 &&
                      number.find_first_not_of("0123456789") == std::string_view::npos &&
                      (dot == std::string_view::npos || part.size() - dot - 1 <= 3);
    if (short_name) {
      return part;
    }
    start = end + 1;
  }
  return {};
}

// A character that shows as nothing, copied with the path from a web page
// or a document: a zero-width space or joiner, a byte-order mark, a
// no-break space or a soft hyphen, in UTF-8.
std::optional<PathMistake> invisible_character(std::string_view path) {
  constexpr std::pair<std::string_view, std::string_view> kInvisible[] = {
      {"\xE2\x80\x8B", "a zero-width space"},  {"\xE2\x80\x8C", "a zero-width non-joiner"},
      {"\xE2\x80\x8D", "a zero-width joiner"}, {"\xEF\xBB\xBF", "a byte-order mark"},
      {"\xC2\xA0", "a no-break space"},        {"\xC2\xAD", "a soft hyphen"},
  };
  std::string meant(path);
  std::string first;
  std::size_t column = 0;
  for (const auto& [bytes, name] : kInvisible) {
    for (std::size_t at = meant.find(bytes); at != std::string::npos; at = meant.find(bytes)) {
      if (first.empty() || at < column) {
        first = std::string(name) + ", " + escaped_bytes(bytes) + " at column " +
                std::to_string(at + 1);
        column = at;
      }
      meant.erase(at, bytes.size());
    }
  }
  if (first.empty()) {
    return std::nullopt;
  }
  return PathMistake{"the path holds a character that shows as nothing (" + first +
                         "), as text copied from a web page or a document may; a run takes it "
                         "as part of the name",
                     "write the path again by hand: " + escaped_bytes(meant), true};
}

// A path between brackets, as a manual writes where one goes: "<MAIL.LOG>".
std::optional<std::string_view> in_brackets(std::string_view text) {
  constexpr std::string_view kOpen = "<[{(";
  constexpr std::string_view kClose = ">]})";
  std::size_t kind = text.size() > 2 ? kOpen.find(text.front()) : std::string_view::npos;
  if (kind == std::string_view::npos || text.back() != kClose[kind]) {
    return std::nullopt;
  }
  return text.substr(1, text.size() - 2);
}

// A command line's switch after the path, "MAIL.LOG /V" or "MAIL.LOG -v":
// the path before it.
std::optional<std::string_view> before_a_switch(std::string_view text) {
  std::size_t cut = text.find_last_of(" \t");
  if (cut == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view path = without_blanks(text.substr(0, cut));
  std::string_view last = text.substr(cut + 1);
  bool is_switch = last.size() >= 2 && last.size() <= 12 && (last[0] == '/' || last[0] == '-') &&
                   std::all_of(last.begin() + 1, last.end(),
                               [](char c) { return is_name_character(c) || c == '-'; });
  if (!is_switch || path.empty() || path.find_first_of(" \t") != std::string_view::npos) {
    return std::nullopt;
  }
  return path;
}

// A note after a file's name, as a sysop writes one beside it: "MAIL.LOG
// (Alexi)", "MAILSTAT.ANS -- ansi screen": where the note starts. `text` has
// no blanks at its ends.
std::optional<std::size_t> note_after(std::string_view text) {
  std::size_t blank = text.find_first_of(" \t");
  if (blank == std::string_view::npos || !has_ending(text.substr(0, blank))) {
    return std::nullopt;
  }
  std::string_view note = without_blanks(text.substr(blank));
  bool in_brackets = note.size() > 2 && note.front() == '(' && note.back() == ')';
  bool after_a_dash =
      (note.starts_with("- ") || note.starts_with("-- ") || note.starts_with("<-")) &&
      note.find_first_not_of("-<> \t") != std::string_view::npos;
  if (!in_brackets && !after_a_dash) {
    return std::nullopt;
  }
  return text.find_first_not_of(" \t", blank);
}

}  // namespace

std::size_t comment_after(std::string_view text, bool other_files_comments) {
  std::string_view starts_of_comments = other_files_comments ? ";#/" : ";";
  for (std::size_t at = text.find_first_of(starts_of_comments); at != std::string_view::npos;
       at = text.find_first_of(starts_of_comments, at + 1)) {
    bool starts = text[at] != '/' || text.substr(at).starts_with("//");
    if (starts && at > 0 && is_blank(text[at - 1]) && !without_blanks(text.substr(0, at)).empty()) {
      return at;
    }
  }
  return std::string_view::npos;
}

bool in_quotes(std::string_view text) {
  std::string_view bare = without_blanks(text);
  return bare.size() >= 2 && (bare.front() == '"' || bare.front() == '\'' || bare.front() == '`') &&
         bare.back() == bare.front();
}

std::optional<std::string_view> setting_value(std::string_view text, bool path) {
  text = without_blanks(text);
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos && path) {
    // "log: MAIL.LOG", "AnsiFile MAILSTAT.ANS": a name of two letters or
    // more (not a drive), then a ":" and a path, or blanks and a file's
    // name (after blanks, a folder may be the rest of one with a blank in
    // its name).
    equals = text.find_first_of(": \t");
    std::string_view value =
        equals == std::string_view::npos ? "" : without_blanks(text.substr(equals + 1));
    bool colon = equals != std::string_view::npos && text[equals] == ':';
    if (equals < 2 || value.empty() || value.find_first_of(" \t") != std::string_view::npos ||
        (!colon && !names_a_path(text.substr(0, equals))) ||
        (colon ? value.find_first_of("./\\") == std::string_view::npos
               : !has_ending(value) || value.find_first_of("/\\") != std::string_view::npos)) {
      return std::nullopt;
    }
  }
  if (equals == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view name = without_blanks(text.substr(0, equals));
  std::string_view value = without_blanks(text.substr(equals + 1));
  bool is_name = !name.empty() && is_letter(name[0]);
  for (char c : name) {
    is_name = is_name && (is_name_character(c) || c == '-');
  }
  if (!is_name || value.empty()) {
    return std::nullopt;
  }
  return value;
}

std::optional<PathMistake> setting_mistake(std::string_view text, std::string_view what,
                                           bool path) {
  std::optional<std::string_view> value = setting_value(text, path);
  if (!value) {
    return std::nullopt;
  }
  return PathMistake{"the line is written as a setting, " + quoted_escaped(without_blanks(text)) +
                         ", but a value's place alone says what it is: " + std::string(what),
                     "write only the value: " + escaped_bytes(*value), true};
}

std::optional<PathMistake> path_mistake(std::string_view path, const Environment& environment) {
  std::string_view bare = without_blanks(path);
  if (std::size_t comment = comment_after(path, true); comment != std::string_view::npos) {
    // NONE with a comment after it: what remains once the comment is gone
    // has blanks after it, which make it a name.
    bool none = without_blanks(path.substr(0, comment)) == kNone;
    return PathMistake{
        "the path ends with a comment (" + quoted_escaped(without_blanks(path.substr(comment))) +
            "), which a run takes as part of the name",
        none ? "write NONE alone on the line, with no blank after it; put the comment on a line "
               "of its own that starts with \";\""
             : "remove the comment, or put it on a line of its own that starts with \";\"",
        true};
  }
  if (bare.find("://") != std::string_view::npos) {
    return PathMistake{"the path is a web address, which a run does not fetch",
                       "give the path of the file on this machine", true};
  }
  if (std::size_t comma = bare.find_last_of(",;");
      comma != std::string_view::npos && bare.find('.') == std::string_view::npos && comma > 0 &&
      bare.size() - comma - 1 >= 1 && bare.size() - comma - 1 <= 3) {
    std::string meant(bare);
    meant[comma] = '.';
    return PathMistake{"the path has " + quoted_escaped(bare.substr(comma, 1)) +
                           " where the dot of its ending belongs",
                       "write " + escaped_bytes(meant), true};
  }
  if (std::vector<std::string_view> paths = many_paths(bare); !paths.empty()) {
    std::vector<std::string> shown;
    for (std::string_view one : paths) {
      shown.push_back(quoted_escaped(one));
    }
    return PathMistake{"the line holds " +
                           (paths.size() == 2 ? std::string("two") : std::to_string(paths.size())) +
                           " paths, " + joined(shown) + ", where a run takes one",
                       "write one path: " + escaped_bytes(paths.front()), true};
  }
  if (in_quotes(path)) {
    // What is inside may be written wrongly too: both are told.
    if (std::optional<PathMistake> inside =
            path_mistake(bare.substr(1, bare.size() - 2), environment)) {
      return PathMistake{
          "the path is in quotes, which a run takes as part of the name, and " + inside->problem,
          "remove the quotes; " + inside->fix, true};
    }
    return PathMistake{"the path is in quotes, which a run takes as part of the name",
                       "remove the quotes", true};
  }
  if (std::optional<std::string_view> inside = in_brackets(bare)) {
    return PathMistake{
        "the path is in brackets, as a manual shows where a path goes; a run takes "
        "them as part of the name",
        "write only the path: " + escaped_bytes(*inside), true};
  }
  if (std::optional<PathMistake> invisible = invisible_character(bare)) {
    return invisible;
  }
  // "~MAILSTAT.ASC": a "~" before a file's name, which names no home folder.
  if (bare.size() > 1 && bare.front() == '~' &&
      bare.find_first_of("/\\") == std::string_view::npos && has_ending(bare.substr(1))) {
    return PathMistake{
        "the path starts with \"~\", which only a shell expands, to a home "
        "folder; a run takes it as part of the name",
        "remove the \"~\": write " + escaped_bytes(bare.substr(1)), true};
  }
  if (!backslash_separates_folders() && bare.size() > 1 && bare.back() == '\\' &&
      bare.find('\\') == bare.size() - 1) {
    return PathMistake{"the path ends with \"\\\", which is part of the name here",
                       "remove the \"\\\" at the end", true};
  }
  if (std::optional<std::size_t> note = note_after(bare)) {
    return PathMistake{
        "the path has a note after it, " + quoted_escaped(bare.substr(*note)) +
            ", which a run takes as part of the name",
        "write only the path: " + escaped_bytes(without_blanks(bare.substr(0, *note))) +
            "; a note goes on a line of its own that starts with \";\"",
        true};
  }
  if (std::optional<std::string_view> before = before_a_switch(bare)) {
    return PathMistake{"the path has a command line's switch after it, " +
                           quoted_escaped(bare.substr(bare.find_last_of(" \t") + 1)) +
                           ", which a run takes as part of the name",
                       "write only the path: " + escaped_bytes(*before), true};
  }
  if (bare.find_first_of("*?") != std::string_view::npos) {
    return PathMistake{"the path holds " +
                           quoted_escaped(bare.substr(bare.find_first_of("*?"), 1)) +
                           ", a pattern that a shell would match to names; a run takes it as it "
                           "stands",
                       "write the whole name of the one file", true};
  }
  if (!backslash_separates_folders() && is_windows_path(bare)) {
    std::string what = bare.starts_with("\\\\")
                           ? std::string("a network share (\\\\)")
                           : "a drive (" + escaped_bytes(bare.substr(0, 2)) + ")";
    return PathMistake{
        "the path is a Windows path, with " + what + " that this system does not have",
        "this is a Windows path; give this system's path of that file", true};
  }
  if (std::optional<PathMistake> mistake =
          setting_mistake(path, "a run takes the whole line as the path", true)) {
    return mistake;
  }
  if (std::optional<PathMistake> mistake = expansion_mistake(path, environment)) {
    return mistake;
  }
  if (std::string_view name = short_name_in(bare);
      !name.empty() && !backslash_separates_folders()) {
    return PathMistake{quoted_escaped(name) +
                           " is a DOS short name, which Windows makes up for a longer one; this "
                           "system knows the file by its own name alone",
                       "write the file's own name, as ls lists it", true};
  }
  if (!backslash_separates_folders() && path.find('\\') != std::string_view::npos) {
    return PathMistake{
        "the path holds \"\\\", which this system takes as part of a file name, "
        "not as a separator of folders: a run would take " +
            quoted_escaped(path) + " as the name of one file",
        "write the path with \"/\" between its folders", false};
  }
  if (std::string blanks = spaces_around_path(path, kFileNamesKeepTrailingSpaces);
      !blanks.empty()) {
    return PathMistake{blanks, "remove " + them(path), false};
  }
  if (bare.size() > 1 && bare.back() == ':' && !backslash_separates_folders()) {
    return PathMistake{"the path ends with \":\", which is part of the name here",
                       "remove the \":\" at the end", true};
  }
  if (bare.size() > 1 && is_separator(bare.back())) {
    // "./", "../", "C:\": what stands before the separator names a folder.
    std::string_view folder = bare.substr(0, bare.size() - 1);
    std::string separator = quoted_escaped(bare.substr(bare.size() - 1));
    bool only_a_folder = folder == "." || folder == ".." || folder.ends_with(':') ||
                         (!folder.empty() && is_separator(folder.back()));
    return PathMistake{"the path ends with " + separator + ", as a folder's does, not a file's",
                       only_a_folder ? "write the file's name after the " + separator
                                     : "remove the " + separator + " at the end",
                       false};
  }
  // Windows drops a dot at the end of a name, as it drops spaces there.
  bool dot_at_end =
      path.ends_with('.') && !path.ends_with("..") && !path.ends_with("/.") && path != ".";
  if (kFileNamesKeepTrailingSpaces && dot_at_end) {
    return PathMistake{"the path ends with a dot, which is part of the name here", "remove the dot",
                       true};
  }
  return std::nullopt;
}

}  // namespace quorveld
