#include "check/name_findings.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "check/reading_findings.h"
#include "check/slips.h"
#include "check/value_findings.h"
#include "check/words.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

// A log's usual ending, as Alexi/Mail names its log.
constexpr std::string_view kLogEnding = ".LOG";

int line_of(const CheckFacts& facts, int value) {
  return facts.config.sources.values[static_cast<std::size_t>(value)].line;
}

// The last name of a path: what follows its last folder separator.
std::string_view file_name(std::string_view path) {
  std::size_t cut = path.find_last_of(backslash_separates_folders() ? "/\\" : "/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool ends_with(const std::string& path, std::string_view ending) {
  return upper_case(path).ends_with(ending);
}

// `path` with its last `drop` characters replaced by `ending`, written in
// lower case where the path is.
std::string with_ending(const std::string& path, std::size_t drop, std::string ending) {
  if (upper_case(path) != path) {
    for (char& c : ending) {
      c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  return path.substr(0, path.size() - drop) + ending;
}

// What DOS file names cannot hold, besides the folder separators: blanks,
// control bytes, and the characters the system keeps for itself.
constexpr std::string_view kNotInDosNames =
    " \t\x01\x02\x03\x04\x05\x06\x07\x08\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15"
    "\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F:*?\"<>|";

// The ending a copy kept aside gets after the bulletin's own, "MAILSTAT.ANS.OLD"
// (".OLD"), or empty.
std::string_view backup_ending(std::string_view file, const std::string& own) {
  for (std::string_view backup : {".OLD", ".BAK", ".ORIG", "~"}) {
    std::string upper = upper_case(file);
    if (upper.ends_with(backup) &&
        std::string_view(upper).substr(0, upper.size() - backup.size()).ends_with(own)) {
      return file.substr(file.size() - backup.size());
    }
  }
  return {};
}

// Where the first UTF-8 sequence in `text` starts, or npos.
std::size_t utf8_at(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (utf8_length_at(text, at) > 0) {
      return at;
    }
  }
  return std::string_view::npos;
}

// An ending that starts as the bulletin's own and goes on: ".ANSI".
bool usual_ending_made_longer(std::string_view file, const std::string& own) {
  std::size_t dot = file.rfind('.');
  std::string ending = dot == std::string_view::npos ? "" : upper_case(file.substr(dot));
  return ending.size() > own.size() && ending.starts_with(own);
}

// A bulletin made anew beside another file, which the board may show
// instead: `beside` tells of that file.
void judge_made_anew(FindingList& found, const CheckFacts& facts, const BulletinFacts& bulletin,
                     const std::string& beside, std::string fix) {
  int value = bulletin.kind->path_value;
  found.warn(value, line_of(facts, value),
             "the " + std::string(bulletin.kind->name) + " bulletin " +
                 quoted_escaped(bulletin.path) + " would be made anew" + beside +
                 ", which the board may show instead",
             std::move(fix), FindingKind::kBulletin);
}

// A bulletin made anew beside one whose name differs only by case, which is
// likely the one the board shows.
void judge_other_case(FindingList& found, const CheckFacts& facts, const BulletinFacts& bulletin) {
  judge_made_anew(found, facts, bulletin, " beside " + quoted_escaped(bulletin.name_in_other_case),
                  other_case_fix(bulletin.name_in_other_case, "write", bulletin.path));
}

// The bulletin whose usual ending `path` has, other than `besides`.
const BulletinFacts* owner_of_ending(const CheckFacts& facts, const std::string& path,
                                     const BulletinFacts* besides) {
  for (const BulletinFacts& other : facts.bulletins) {
    if (&other != besides && ends_with(path, usual_ending(*other.kind))) {
      return &other;
    }
  }
  return nullptr;
}

// Two paths in each other's places, as their endings tell: `what` names
// them, `does` says what a run would do with them.
void judge_swapped(FindingList& found, const CheckFacts& facts, int value, const std::string& path,
                   int other_value, const std::string& other_path, std::string_view what,
                   std::string_view does) {
  int line = line_of(facts, value);
  int other_line = line_of(facts, other_value);
  found.warn(value, line, std::string(what) + " look swapped: a run would " + std::string(does),
             "put " + quoted_escaped(other_path) + " on line " + std::to_string(line) + " and " +
                 quoted_escaped(path) + " on line " + std::to_string(other_line),
             FindingKind::kPath);
}

// A bulletin made anew beside one whose name is a slip of the hand away.
void judge_near_name(FindingList& found, const CheckFacts& facts, const BulletinFacts& bulletin) {
  judge_made_anew(found, facts, bulletin, "; " + near_name_there(bulletin.near_name),
                  "write " + escaped_bytes(bulletin.near_name) + ", unless the board shows the " +
                      std::string(bulletin.kind->name) + " bulletin under the name given");
}

// A bulletin's path named as boards do not name it. Returns whether it is.
bool judge_name(FindingList& found, const CheckFacts& facts, const BulletinFacts& bulletin) {
  const int value = bulletin.kind->path_value;
  const std::string name(bulletin.kind->name);
  const std::string own = usual_ending(*bulletin.kind);
  const std::string& path = bulletin.path;
  std::string_view file = file_name(path);
  auto warn = [&](const std::string& problem, const std::string& meant) {
    found.warn(value, line_of(facts, value), problem,
               "write " + escaped_bytes(meant) + ", unless the board shows the " + name +
                   " bulletin under that name",
               FindingKind::kPath);
  };
  const std::string writes =
      "a run would write the " + name + " bulletin to " + quoted_escaped(path);
  const std::string& log = facts.config.loaded.config.log_path;
  if (ends_with(path, kLogEnding) && ends_with(log, own)) {
    // What the log a run would read holds is told by this finding: it is
    // no log.
    std::erase_if(found.list(), [](const Finding& finding) {
      return finding.severity == Severity::kWarning &&
             (finding.kind == FindingKind::kLog || finding.kind == FindingKind::kPeriodWidth ||
              finding.kind == FindingKind::kFeed);
    });
    judge_swapped(found, facts, kLogPathValue, log, value, path,
                  "the log's and the " + name + " bulletin's paths",
                  "read the log from " + quoted_escaped(log) + " and write the " + name +
                      " bulletin over " + quoted_escaped(path));
  } else if (ends_with(path, kLogEnding)) {
    warn(writes + ", a name with a log's ending, " + std::string(kLogEnding),
         with_ending(path, kLogEnding.size(), own));
  } else if (const BulletinFacts* owner = owner_of_ending(facts, path, &bulletin)) {
    if (owner_of_ending(facts, owner->path, owner) == &bulletin) {
      const std::string other(owner->kind->name);
      if (owner->kind->path_value > value) {  // told at the first of the two
        judge_swapped(found, facts, value, path, owner->kind->path_value, owner->path,
                      "the " + name + " and " + other + " bulletins' paths",
                      "write the " + name + " bulletin to " + quoted_escaped(path) + " and the " +
                          other + " bulletin to " + quoted_escaped(owner->path));
      }
      return true;
    }
    std::string ending = usual_ending(*owner->kind);
    warn(writes + ", a name with the " + std::string(owner->kind->name) + " bulletin's ending, " +
             ending,
         with_ending(path, ending.size(), own));
  } else if (upper_case(file).ends_with(own + own)) {
    warn(writes + ", a name with its ending twice", path.substr(0, path.size() - own.size()));
  } else if (file.find('.') == std::string_view::npos) {
    // "MAILSTATANS": the ending's letters are there, its dot is not.
    bool dot_left_out = file.size() > own.size() && upper_case(file).ends_with(own.substr(1));
    warn(writes + ", a name with no ending",
         with_ending(path, dot_left_out ? own.size() - 1 : 0, own));
  } else if (file.find("..") != std::string_view::npos) {
    std::string meant(path);
    while (meant.find("..") != std::string::npos &&
           file_name(meant).find("..") != std::string_view::npos) {
      meant.erase(meant.rfind(".."), 1);
    }
    warn(writes + ", a name with two dots in a row, which no DOS file name holds", meant);
  } else if (file.find_first_not_of('.') == file.find('.') + 1 && file.front() == '.') {
    warn(writes + ", an ending with no name before it",
         with_ending(path, file.size(), "MAILSTAT" + own));
  } else if (std::size_t at = utf8_at(file); at != std::string_view::npos) {
    warn(writes + ", a name with UTF-8 text in it (" +
             escaped_bytes(file.substr(at, utf8_length_at(file, at))) +
             "), which no DOS file name holds",
         std::string(path.substr(0, path.size() - file.size())) + "MAILSTAT" + own);
  } else if (usual_ending_made_longer(file, own)) {
    warn(writes + ", a name whose ending is longer than the three letters of DOS names",
         with_ending(path, file.size() - file.rfind('.'), own));
  } else if (std::size_t odd = file.find_first_of(kNotInDosNames); odd != std::string_view::npos) {
    // The folders may hold what the name may not.
    std::string meant(file);
    std::erase_if(meant, [](char c) { return kNotInDosNames.find(c) != std::string_view::npos; });
    meant = path.substr(0, path.size() - file.size()) + meant;
    char c = file[odd];
    warn(writes + ", a name with " +
             (c == ' '    ? std::string("a blank")
              : c == '\t' ? "a tab"
                          : quoted_escaped(file.substr(odd, 1))) +
             " in it, which no DOS file name holds",
         meant);
  } else if (std::string_view old = backup_ending(file, own); !old.empty()) {
    warn(writes + ", a name with a backup's ending, " + escaped_bytes(old),
         path.substr(0, path.size() - old.size()));
  } else if (std::string_view ending = file.substr(file.rfind('.'));
             bulletin.near_name.empty() && one_slip_from(ending.substr(1), own.substr(1))) {
    // A file of the meant name that is there has a finding of its own.
    warn(writes + ", a name whose ending " + escaped_bytes(ending) + " is a slip from " + own +
             ", the " + name + " bulletin's",
         with_ending(path, ending.size(), own));
  } else {
    return false;
  }
  return true;
}

// Whether a run reads or writes the file of that path already: no bulletin
// may be named so.
bool a_run_takes(const CheckFacts& facts, const std::string& path) {
  const LoadedConfig& loaded = facts.config.loaded;
  return path == loaded.config.log_path || path == loaded.path ||
         std::ranges::any_of(facts.bulletins,
                             [&path](const BulletinFacts& other) { return other.path == path; });
}

}  // namespace

void judge_bulletin_names(FindingList& found, const CheckFacts& facts) {
  for (const BulletinFacts& bulletin : facts.bulletins) {
    if (bulletin.outcome == BulletinOutcome::kSwitchedOff ||
        bulletin.outcome == BulletinOutcome::kFails || bulletin.path.empty()) {
      continue;
    }
    // A word such as OFF, or blanks at the ends, have findings of their own.
    // The file in other letters' case may be one a run reads, which no
    // bulletin may be.
    const LoadedConfig& loaded = facts.config.loaded;
    bool read_file = bulletin.name_in_other_case == loaded.config.log_path ||
                     bulletin.name_in_other_case == loaded.path;
    if (!bulletin.name_in_other_case.empty() && !read_file) {
      judge_other_case(found, facts, bulletin);
    } else if (!switch_mistake(bulletin.kind->path_value, bulletin.path) &&
               !path_mistake(bulletin.path, facts.environment) &&
               without_blanks(bulletin.path) == bulletin.path &&
               !judge_name(found, facts, bulletin) && !bulletin.near_name.empty() &&
               !a_run_takes(facts, bulletin.near_name)) {
      judge_near_name(found, facts, bulletin);
    }
  }
}

}  // namespace quorveld
