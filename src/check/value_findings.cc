/*
 * Judges a single configuration value and files warnings about it in a FindingList. judge_value
 * looks the value's number up in kConfigPositions and routes it by kind: colours, titles and texts
 * go to judges declared elsewhere, paths and templates to judge_path here. judge_path warns at
 * most once per path, trying blanks alone, then switch_mistake, then near misses of NONE, then
 * path_mistake. Both it and switch_mistake rest on none_look, which sorts a text by how it
 * resembles NONE. Value numbers index kConfigPositions directly, so callers must pass one inside
 * the table.
 */
#include "check/value_findings.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bulletins/bulletin_list.h"
#include "check/colour_findings.h"
#include "check/kind_findings.h"
#include "check/reading_findings.h"
#include "check/slips.h"
#include "check/text_findings.h"
#include "check/words.h"
#include "input/config_positions.h"
#include "system/file_system.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

// DOS takes these names as its devices in every folder, with any extension.
bool is_dos_device(std::string_view upper) {
  // Only what precedes the first dot or colon counts, so "NUL.TXT" and "COM1:" match, while
  // "C:\NUL" is cut to "C" and does not. The comparisons are exact, so the name must already be in
  // upper case.
  std::string_view name = upper.substr(0, upper.find_first_of(".:"));
  constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  // The length test comes first so that name[3] exists. "COM1" to "COM9" pass; "COM0" and "COM10"
  // do not.
  bool numbered = name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
                  name[3] >= '1' && name[3] <= '9';
  return numbered || std::ranges::find(kDevices, name) != std::end(kDevices);
}

}  // namespace

// The first test that matches decides, so the order matters. The tests for exact, blank and case
// matches must precede the one for misspellings, because letters equals NONE for those texts too
// and "none" would come out as kMisspelt.
NoneLook none_look(std::string_view text) {
  std::string_view bare = without_blanks(text);
  std::string upper = upper_case(bare);
  constexpr std::string_view kOffWords[] = {"OFF",  "NO", "FALSE", "DISABLED", "DISABLE",
                                            "NULL", "-",  "N/A",   "NA",       "NIL"};
  constexpr std::string_view kOnWords[] = {"ON", "YES", "TRUE", "ENABLED", "1"};
  if (text == kNone) {
    return NoneLook::kFar;
  }
  if (bare == kNone) {
    return NoneLook::kBlanks;
  }
  if (upper == kNone) {
    return NoneLook::kOtherCase;
  }
  // Blanks inside, a zero for the O, a full stop after it, brackets around
  // it as a manual writes a value ("<none>").
  std::string letters;
  // For "<n0 ne>." this loop turns "<N0 NE>." into "<NONE>.", and the two loops after it trim that
  // to "NONE", which gives kMisspelt.
  for (char c : upper) {
    letters += is_blank(c) ? "" : std::string(1, c == '0' ? 'O' : c);
  }
  while (!letters.empty() &&
         std::string_view(".,:;!>])}").find(letters.back()) != std::string_view::npos) {
    letters.pop_back();
  }
  while (!letters.empty() &&
         std::string_view("<[({").find(letters.front()) != std::string_view::npos) {
    letters.erase(0, 1);
  }
  if (letters == kNone) {
    return NoneLook::kMisspelt;
  }
  // The device and word tests use upper rather than letters, so "<OFF>" or "O FF" does not count
  // as OFF.
  if (is_dos_device(upper)) {
    return NoneLook::kDevice;
  }
  if (std::ranges::find(kOnWords, upper) != std::end(kOnWords)) {
    return NoneLook::kOnWord;
  }
  if (std::ranges::find(kOffWords, upper) != std::end(kOffWords)) {
    return NoneLook::kOtherWord;
  }
  // The slip test comes last so that a listed word is reported as that word, however near to NONE
  // it is.
  return one_slip_from(letters, kNone) ? NoneLook::kSlip : NoneLook::kFar;
}

namespace {

struct Place {
  int value;
  int line;
};

// What a run does with a path that names another file than meant.
std::string what_a_run_does(Place at, std::string_view path) {
  // The log is the one path a run reads from; the wording for the others says that a run writes to
  // them.
  if (at.value == kLogPathValue) {
    return "it would read the log from a file named " + quoted_escaped(path);
  }
  return "it would write " +
         std::string(kConfigPositions[static_cast<std::size_t>(at.value)].meaning) +
         " to a file named " + quoted_escaped(path);
}

}  // namespace

std::string usual_ending(const BulletinKind& bulletin) {
  return "." + std::string(bulletin.name.substr(0, 3));
}

namespace {

// The name boards give the bulletin whose path is value `value`.
std::string usual_path(int value) {
  // The value must be the path_value of an entry in kBulletins, since that entry's name supplies
  // the ending.
  auto bulletin = std::ranges::find(kBulletins, value, &BulletinKind::path_value);
  return "MAILSTAT" + usual_ending(*bulletin);
}

}  // namespace

std::optional<PathMistake> switch_mistake(int value, std::string_view path) {
  // The messages below speak of output that is written and can be switched off, which does not fit
  // the log.
  if (value == kLogPathValue) {
    return std::nullopt;
  }
  const std::string meaning(kConfigPositions[static_cast<std::size_t>(value)].meaning);
  // This is the shared tail of several problem texts. It begins with a colon, so what goes before
  // it must read as a full statement. It quotes path with its blanks, while the tests below look
  // at bare.
  std::string writes =
      ": a run does not switch " + meaning + " off but writes it to " + quoted_escaped(path);
  std::string_view bare = without_blanks(path);
  if (bare.starts_with('#') || bare.starts_with("//")) {
    // Only the mark itself is quoted: "#" for "#MAIL.ANS", "//" for "//MAIL.ANS".
    return PathMistake{
        "the line starts with " + quoted_escaped(bare.substr(0, bare[0] == '#' ? 1 : 2)) +
            ", which starts a comment in other files but not here" + writes,
        "to switch " + meaning + " off, write NONE; a comment here starts with \";\""};
  }
  if (bare == "/dev/null") {
    return PathMistake{quoted_escaped(path) + " is the null device, not NONE: a run writes " +
                           meaning + " to it, and nothing keeps what it writes",
                       "write NONE to switch it off"};
  }
  // A lone digit, as other programs switch a setting off with 0; 1 is an on
  // word.
  if (bare.size() == 1 && bare[0] >= '0' && bare[0] <= '9' && bare != "1") {
    return PathMistake{"NONE switches " + meaning + " off, not " + quoted_escaped(path) +
                           ": a run writes it to a file named " + quoted_escaped(path),
                       "write NONE to switch it off, or its path, such as " + usual_path(value)};
  }
  switch (none_look(path)) {
    case NoneLook::kDevice:
      return PathMistake{quoted_escaped(path) + " is a DOS device's name, not NONE" + writes,
                         "write NONE to switch it off"};
    case NoneLook::kOtherWord:
    case NoneLook::kMisspelt:
      return PathMistake{quoted_escaped(path) + " is not NONE" + writes,
                         "write NONE to switch it off"};
    // A slip may also be a real file name, such as "NOTE", so this fix alone allows keeping it.
    case NoneLook::kSlip:
      return PathMistake{quoted_escaped(path) + " is not NONE" + writes,
                         "write NONE to switch it off, or keep it if it is meant"};
    // An on word suggests the bulletin is wanted, so the fix asks for a path first and offers NONE
    // second. "1" gets here because the digit test above lets it through.
    case NoneLook::kOnWord: {
      std::string usual = usual_path(value);
      return PathMistake{
          quoted_escaped(path) +
              " is no path: a bulletin is on where its path is given, so a run "
              "writes " +
              meaning + " to a file named " + quoted_escaped(path),
          "write the path of " + meaning + ", such as " + usual + ", or NONE to switch it off"};
    }
    // kOtherCase and kBlanks end here as well as kFar; judge_path words those two itself.
    default:
      return std::nullopt;
  }
}

namespace {

void judge_path(FindingList& found, Place at, std::string_view path,
                const Environment& environment) {
  NoneLook look = none_look(path);
  // An empty path skips this branch. For blanks alone, the description is cut before " before", as
  // there is no text for the blanks to stand before.
  if (!path.empty() && without_blanks(path).empty()) {
    found.warn(at.value, at.line,
               "the path is " + blanks_around(path).substr(0, blanks_around(path).find(" before")) +
                   " alone: " + what_a_run_does(at, path),
               "give a path, or NONE to switch it off", FindingKind::kPath);
    return;
  }
  // For the log's path this is always empty, so a log named "NUL" goes on to path_mistake.
  if (std::optional<PathMistake> mistake = switch_mistake(at.value, path)) {
    found.warn(at.value, at.line, mistake->problem, mistake->fix, FindingKind::kPath);
  } else if (look == NoneLook::kOtherCase) {
    found.warn(at.value, at.line,
               quoted_escaped(path) + " is not NONE: a run takes it as the name of a file",
               "write NONE in upper case to switch it off");
  } else if (look == NoneLook::kBlanks) {
    found.warn(at.value, at.line,
               quoted_escaped(path) + " has " + blanks_around(path) +
                   ", so it is a path, not NONE: a run takes it as the name of a file",
               "remove " + them(path));
  } else if (std::optional<PathMistake> mistake = path_mistake(path, environment)) {
    // What a run does is added only when the mistake leads to another file; otherwise the problem
    // text stands alone.
    found.warn(
        at.value, at.line,
        mistake->problem + (mistake->names_another_file ? ": " + what_a_run_does(at, path) : ""),
        mistake->fix, FindingKind::kPath);
  }
}

}  // namespace

void judge_value(FindingList& found, int value, int line, std::string_view text,
                 const Config* config, const Environment& environment) {
  const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(value)];
  Place at{value, line};
  if (!position.is_colour()) {
    judge_code_page(found, value, line, text, kind_name(position.kind));
    if (position.kind == ValueKind::kTitle || position.kind == ValueKind::kText) {
      judge_file_name_in_words(found, value, line, text, config);
    }
    // Each case returns, so the colour judge at the end is reached by colour values only.
    switch (position.kind) {
      case ValueKind::kTitle:
        return judge_title(found, value, line, text);
      case ValueKind::kPath:
      case ValueKind::kTemplate:
        return judge_path(found, at, text, environment);
      default:
        return judge_text(found, value, line, text, config);
    }
  }
  judge_colour_value(found, value, line, text, config);
}

}  // namespace quorveld
