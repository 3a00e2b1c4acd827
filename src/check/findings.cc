/*
 * Runs the checks over the gathered facts and gives back their findings in the order they are
 * shown. find_problems() has three ways through: a configuration that cannot be read yields one
 * error, a habit that spoils the whole file skips the judging of values, and any other file gets
 * the full course. The judges append to one shared FindingList, from which some later steps erase
 * findings that another one tells better, so the order of the calls is part of the result. take()
 * sorts and hands over the list, and check_exit_code() turns it into the program's exit code.
 */
#include "check/findings.h"

#include <algorithm>
#include <utility>

#include "bulletins/bulletin.h"
#include "bulletins/bulletin_list.h"
#include "bulletins/rip_bulletin.h"
#include "check/alignment.h"
#include "check/blank_findings.h"
#include "check/cause_findings.h"
#include "check/colour_findings.h"
#include "check/colour_habits.h"
#include "check/comment_habits.h"
#include "check/edit_findings.h"
#include "check/feed_findings.h"
#include "check/file_findings.h"
#include "check/machine_findings.h"
#include "check/name_findings.h"
#include "check/template_findings.h"
#include "check/value_findings.h"
#include "check/words.h"
#include "input/log_format.h"
#include "reading/config_facts.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

// A relative path that a run started in another folder than the
// configuration's would not find: what is beside the configuration.
std::string beside_the_configuration(const CheckFacts& facts, std::string_view what) {
  return std::string(what) + " is beside the configuration, in " +
         escaped_bytes(facts.config_folder) +
         ", but a run takes relative paths from the folder it starts in, " +
         escaped_bytes(facts.start_folder);
}

std::string start_there(const CheckFacts& facts, const std::string& path) {
  std::string folder = escaped_bytes(facts.config_folder);
  return "start the run in " + folder + " (cd " + folder + " first), or write the whole path: " +
         escaped_bytes(path_in_folder(facts.config_folder, path));
}

// The bulletins that a run would make anew in the folder it starts in,
// while those of the same paths are beside the configuration.
std::vector<const BulletinFacts*> made_beside_elsewhere(const CheckFacts& facts) {
  // Both marks are needed: a file of that path beside the configuration, and none yet where the
  // run starts, so that the run would create it. The pointers lead into facts.bulletins and last
  // as long as the facts do.
  std::vector<const BulletinFacts*> made;
  for (const BulletinFacts& bulletin : facts.bulletins) {
    if (bulletin.beside_config && bulletin.outcome == BulletinOutcome::kCreated) {
      made.push_back(&bulletin);
    }
  }
  return made;
}

// "the ANSI bulletin", "the ANSI and RIP bulletins".
std::string bulletins_named(const std::vector<const BulletinFacts*>& bulletins) {
  std::vector<std::string> names;
  for (const BulletinFacts* bulletin : bulletins) {
    names.push_back(std::string(bulletin->kind->name));
  }
  return "the " + joined(names) + (names.size() == 1 ? " bulletin" : " bulletins");
}

// Goes through the troubles in the order a run would meet them: switched off, not opened, not read
// to the end. Each of these returns, since what follows would only repeat it. The warnings at the
// end are for a log that was read, and a log without begin lines that also holds a Ctrl-Z gets
// both.
void judge_log(FindingList& found, const CheckFacts& facts) {
  const LogFacts& log = facts.log;
  const std::string& path = facts.config.loaded.config.log_path;
  int line = facts.config.sources.values[kLogPathValue].line;
  if (log.switched_off) {
    found.fail(kLogPathValue, line,
               "the log is switched off (NONE), so a run stops at once and writes no bulletin",
               "give the path of Alexi/Mail's log", FindingKind::kLog,
               "the log is switched off (NONE)");
    return;
  }
  if (log.unread) {
    return;  // judge_log_kind() says why
  }
  if (!log.opened.ok()) {
    std::string problem =
        "the log " + quoted_escaped(path) + " does not open: " + escaped_bytes(log.opened.reason());
    std::string fix = "give the path of Alexi/Mail's log";
    std::string consequence;
    // At most one of these hints is used, the first that applies, because the advice can name only
    // one thing to do. A file beside the configuration goes ahead of the rest, as the path is then
    // right and only the starting folder is wrong.
    if (log.beside_config) {
      problem += "; " + beside_the_configuration(facts, "a file of that name");
      fix = start_there(facts, path);
      std::vector<const BulletinFacts*> bulletins = made_beside_elsewhere(facts);
      // Told here because judge_bulletins_beside() keeps silent when the log is beside the
      // configuration. Changing one of the two conditions without the other would tell this twice
      // or not at all.
      if (!bulletins.empty()) {
        consequence = "a run started in " + escaped_bytes(facts.start_folder) +
                      " would also make " + bulletins_named(bulletins) +
                      " anew there, not those beside the configuration";
      }
    } else if (std::optional<PathMistake> mistake = path_mistake(path, facts.environment)) {
      problem += "; " + mistake->problem;
      fix = mistake->fix;
    } else if (!log.name_in_other_case.empty()) {
      fix = other_case_fix(log.name_in_other_case, "write", path);
    } else if (!log.near_name.empty()) {
      problem += "; " + near_name_there(log.near_name);
      fix = "write " + escaped_bytes(log.near_name) + ", if that is the log";
    } else if (!log.name_here.empty()) {
      problem += "; a file of its name, " + quoted_escaped(log.name_here) +
                 ", is in the folder a run starts in, " + escaped_bytes(facts.start_folder);
      fix = "write " + escaped_bytes(log.name_here) + ", if that is the log";
    }
    found.fail(kLogPathValue, line, problem, fix, FindingKind::kLog,
               "the log " + short_quoted_visible(path) + " does not open");
    // fail() has no parameter for a consequence, so it is set on the entry just added. Nothing may
    // be added between the two lines.
    found.list().back().consequence = consequence;
    return;
  }
  if (!log.read.ok()) {
    found.fail(kLogPathValue, line,
               "the log cannot be read to its end: " + escaped_bytes(log.read.reason()),
               "check the disk and the file", FindingKind::kLog,
               "the log cannot be read to its end");
    return;
  }
  // The paths are compared as written, so the same file spelled in another way gets the general
  // warning below. Having no begin line is required in both cases.
  if (log.stats.begin_lines == 0 && path == facts.config.loaded.path) {
    found.warn(kLogPathValue, line,
               "the log's path names this configuration file itself: " + no_begin_line_text(),
               "give the path of the log Alexi/Mail writes (its own configuration names it)",
               FindingKind::kLog);
  } else if (log.stats.begin_lines == 0) {
    found.warn(kLogPathValue, line, no_begin_line_text(),
               "check that the path names the log Alexi/Mail writes", FindingKind::kLog);
  }
  if (log.bytes.bytes_after_ctrl_z() > 0) {
    found.warn(kLogPathValue, line,
               "the log has a Ctrl-Z at byte " + std::to_string(log.bytes.ctrl_z_at) + " of " +
                   std::to_string(log.bytes.size) + "; a run reads nothing after it (" +
                   std::to_string(log.bytes.bytes_after_ctrl_z()) + " bytes)",
               "remove the Ctrl-Z from the log", FindingKind::kLog);
  }
}

// A path's own finding is told in the error of the file it fails to open.
void drop_path_findings_of_failures(FindingList& found) {
  // The failed values are gathered in a first pass, as the list cannot be erased from while it is
  // being walked. Only errors count: a warning of the same kind, such as a log without begin
  // lines, does not mean that the path failed to open, and leaves the path's finding in place.
  std::vector<int> failed;
  for (const Finding& finding : found.list()) {
    if (finding.severity == Severity::kError &&
        (finding.kind == FindingKind::kLog || finding.kind == FindingKind::kBulletin)) {
      failed.push_back(finding.value);
    }
  }
  std::erase_if(found.list(), [&failed](const Finding& finding) {
    return finding.kind == FindingKind::kPath &&
           std::find(failed.begin(), failed.end(), finding.value) != failed.end();
  });
}

// A bulletin that fails to open is still on. judge_bulletins() relies on this: a failing one must
// not lead to the error that every bulletin is switched off.
bool is_on(const BulletinFacts& bulletin) {
  return bulletin.outcome != BulletinOutcome::kSwitchedOff;
}

// Whether a bulletin is switched on whose texts are written into it as
// `escape` says.
bool any_on_for(const CheckFacts& facts, ValueEscape escape) {
  return std::ranges::any_of(facts.bulletins, [escape](const BulletinFacts& bulletin) {
    return bulletin.kind->escape == escape && is_on(bulletin);
  });
}

// The period row stands between the inner frame's sides without being
// centred: where the texts stand as written, a period of another length
// than a full one moves the right side.
void judge_period(FindingList& found, const CheckFacts& facts) {
  const LogFacts& log = facts.log;
  // Only bulletins that take the texts unescaped have the box at stake. If none of them is on, the
  // width of the period does not matter.
  if (!log.counted() || !any_on_for(facts, ValueEscape::kNone)) {
    return;
  }
  // The row is the period's text with the padding on both sides. If that comes to 2 less than
  // kFieldWidth, the warning says "2 columns shorter" and puts the right edge 2 columns to the
  // left.
  std::size_t width = period_text(log.stats).size() + 2 * kPeriodPadding.size();
  if (width == kFieldWidth) {
    return;
  }
  bool narrow = width < kFieldWidth;
  // The smaller is taken from the larger, because these sizes are unsigned and a negative
  // difference would wrap round to a huge number.
  std::size_t off = narrow ? kFieldWidth - width : width - kFieldWidth;
  std::string columns = std::to_string(off) + (off == 1 ? " column" : " columns");
  found.warn(kLogPathValue, facts.config.sources.values[kLogPathValue].line,
             "the period row of the ASCII and ANSI bulletins is " + columns +
                 (narrow ? " shorter" : " longer") + " than the box (" +
                 (log.stats.begin_lines == 0 ? "the log has no begin line"
                                             : "its dates and times are of other lengths") +
                 "), so the frame's right edge on that row stands " + columns + " to the " +
                 (narrow ? "left" : "right"),
             "give the log Alexi/Mail writes, whose begin lines carry dates like 21Dec26 and "
             "times like 03:15:02",
             FindingKind::kPeriodWidth);
}

// Gives the advice for a trouble when judge_bulletins() finds no closer reason in the path itself.
// Troubles of the machine are sorted out before the call. A trouble newly added to the enum falls
// to the general advice without notice from the compiler, because of the default.
std::string fix_for(BulletinTrouble trouble) {
  switch (trouble) {
    case BulletinTrouble::kEmptyPath:
      return "give a path, or NONE to switch it off";
    case BulletinTrouble::kFolder:
      return "name a file in that folder";
    case BulletinTrouble::kNoFolder:
      return "create the folder or correct the path";
    case BulletinTrouble::kTaken:
      return "give each bulletin a file of its own";
    case BulletinTrouble::kNotWritable:
      return "let the user who runs QUORVELD write it (clear its read-only mark, or grant the "
             "permission), or name another file";
    default:
      return "check the path and its folder";
  }
}

void judge_bulletins(FindingList& found, const CheckFacts& facts) {
  bool any_on = false;
  for (const BulletinFacts& bulletin : facts.bulletins) {
    const int value = bulletin.kind->path_value;
    const std::string name(bulletin.kind->name);
    int line = facts.config.sources.values[static_cast<std::size_t>(value)].line;
    any_on = any_on || is_on(bulletin);
    // Troubles of the machine rather than of the path are left out here, and find_problems() calls
    // judge_machine_bulletins() right after this method. Both ways through it keep the two calls
    // together.
    if (bulletin.outcome == BulletinOutcome::kFails && !is_machine_trouble(bulletin.trouble)) {
      std::string problem = "the " + name + " bulletin " + quoted_escaped(bulletin.path) +
                            " would fail to open: " + escaped_bytes(bulletin.reason);
      std::string fix = fix_for(bulletin.trouble);
      // The first hint that applies adds its reason and replaces the general advice. As with the
      // log, a file beside the configuration goes first, and a slip in switching the bulletin off
      // is tried before other mistakes in the path.
      if (bulletin.beside_config) {
        problem += "; " + beside_the_configuration(facts, "a file of that name");
        fix = start_there(facts, bulletin.path);
      } else if (std::optional<PathMistake> mistake = switch_mistake(value, bulletin.path)) {
        problem += "; " + mistake->problem;
        fix = mistake->fix;
      } else if (std::optional<PathMistake> mistake =
                     path_mistake(bulletin.path, facts.environment)) {
        problem += "; " + mistake->problem;
        fix = mistake->fix;
      }
      found.fail(
          value, line, problem, fix, FindingKind::kBulletin,
          "the " + name + " bulletin " + short_quoted_visible(bulletin.path) + " would not open");
    }
  }
  // With extras present a run still has something to write, so all the listed bulletins being off
  // is then no error.
  if (!any_on && facts.extras.empty()) {
    std::vector<int> paths;
    for (const BulletinKind& bulletin : kBulletins) {
      paths.push_back(bulletin.path_value);
    }
    // The table need not be in the order of the values. Sorting names them from the lowest up and
    // puts the finding at the lowest.
    std::ranges::sort(paths);
    const int first = paths.front();
    found.fail(first, facts.config.sources.values[static_cast<std::size_t>(first)].line,
               "every bulletin is switched off (" + values_named(paths) +
                   (paths.size() == 1 ? " is" : " are") + " NONE), so a run writes nothing",
               "give the path of at least one bulletin", FindingKind::kNoBulletin,
               "every bulletin is switched off");
  }
}

// Bulletins a run would make anew where it starts, while those callers see
// are beside the configuration: one finding for them all, at the first. Where
// the log is beside the configuration too, its error says this.
void judge_bulletins_beside(FindingList& found, const CheckFacts& facts) {
  std::vector<const BulletinFacts*> made = made_beside_elsewhere(facts);
  if (made.empty() || facts.log.beside_config) {
    return;
  }
  std::vector<std::string> paths;
  for (const BulletinFacts* bulletin : made) {
    paths.push_back(escaped_bytes(path_in_folder(facts.config_folder, bulletin->path)));
  }
  std::string folder = escaped_bytes(facts.config_folder);
  int value = made.front()->kind->path_value;
  // The wording depends on the number: a single bulletin is shown with its path as written, while
  // for several only the whole paths in the advice are listed.
  bool one = made.size() == 1;
  found.warn(value, facts.config.sources.values[static_cast<std::size_t>(value)].line,
             bulletins_named(made) + (one ? " " + quoted_escaped(made.front()->path) : "") +
                 " would be made anew in " + escaped_bytes(facts.start_folder) +
                 ", the folder a run starts in, which it takes relative paths from; " +
                 (one ? "one of that name is" : "those of the same names are") +
                 " beside the configuration, in " + folder,
             "start the run in " + folder + " (cd " + folder + " first), or write " +
                 (one ? "the whole path: " : "whole paths: ") + joined(paths),
             FindingKind::kBulletin);
}

// A bottom text is followed in a RIP bulletin by the command that ends the
// scene, which clears the caller's screen.
void judge_rip_bottom_text(FindingList& found, const CheckFacts& facts) {
  const Config& config = facts.config.loaded.config;
  // An empty bottom text has a finding of its own, which says this too.
  if (!any_on_for(facts, ValueEscape::kRip) || config.bottom_text == kNone ||
      without_blanks(config.bottom_text).empty() ||
      facts.config.sources.taken <= kBottomTextValue) {
    return;
  }
  found.warn(kBottomTextValue, facts.config.sources.values[kBottomTextValue].line,
             "with a bottom text the RIP bulletin ends with " + quoted_escaped(kRipSceneEnd) +
                 ", which clears the caller's screen: RIP callers see the bulletin vanish as "
                 "soon as it is drawn, unless the bottom text makes the board pause",
             "write NONE, or make the bottom text a command that pauses the board",
             FindingKind::kRipBottomText);
}

}  // namespace

// Leaves the severity as a new Finding has it. fail() builds on this: it calls warn() and then
// marks the last entry as an error, so warn() must always append at the end.
void FindingList::warn(int value, int line, std::string problem, std::string fix,
                       FindingKind kind) {
  Finding finding;
  finding.kind = kind;
  finding.value = value;
  finding.line = line;
  finding.problem = std::move(problem);
  finding.fix = std::move(fix);
  list_.push_back(std::move(finding));
}

void FindingList::fail(int value, int line, std::string problem, std::string fix, FindingKind kind,
                       std::string failure) {
  warn(value, line, std::move(problem), std::move(fix), kind);
  list_.back().severity = Severity::kError;
  list_.back().failure = std::move(failure);
}

std::vector<Finding> FindingList::take() {
  // What the log holds (its age, its last run) tells of the mail processor,
  // not of the lines the sysop wrote: it comes after them.
  auto order = [](const Finding& finding) {
    // False sorts before true, so a feed finding at value 0 comes after a finding at value 20 of
    // another kind. Within each group the value decides, with -1, the file as a whole, in front.
    return std::pair(finding.kind == FindingKind::kFeed, finding.value);
  };
  // The sort must be stable: findings at the same value keep the order in which the judges added
  // them, which the comparison cannot tell apart.
  std::stable_sort(list_.begin(), list_.end(),
                   [&order](const Finding& a, const Finding& b) { return order(a) < order(b); });
  // Moves the list out, so this is the last call on a FindingList.
  return std::move(list_);
}

std::vector<Finding> find_problems(const CheckFacts& facts) {
  FindingList found;
  const ConfigFacts& config = facts.config;
  if (!config.status.ok()) {
    // The status fails both for a file that does not open and for one that breaks off while being
    // read. The two need different advice, and only the first can be a matter of the name.
    bool opened = config.opened();
    found.fail(-1, 0,
               std::string("the configuration file ") +
                   (opened ? "cannot be read to its end: " : "does not open: ") +
                   escaped_bytes(config.status.reason()),
               opened ? "check the disk and the file"
               : !config.name_in_other_case.empty()
                   ? other_case_fix(config.name_in_other_case, "give", config.loaded.path)
                   : "give its path, or run in the folder that "
                     "holds " +
                         std::string(kDefaultConfigPath),
               FindingKind::kConfigFile);
    return found.take();
  }
  std::vector<Cause> causes;
  // The chain stops at the first habit found, so at most one of them is told. The encoding goes
  // first because the others look at lines and values, which mean nothing in a file saved the
  // wrong way.
  if (judge_encoding(found, config, causes) || judge_values_side_by_side(found, config, causes) ||
      judge_pairs_on_lines(found, config, causes) || judge_empty_lines(found, config, causes) ||
      judge_other_comments(found, config, causes) || judge_broken_comments(found, config, causes) ||
      judge_quoted_lines(found, config, causes) || judge_indented_comments(found, config, causes)) {
    // The values are out of place here, so the checks of single values, the period, the feed and
    // the texts are left out. The log and the bulletins are still judged.
    judge_log_kind(found, facts);
    judge_log(found, facts);
    judge_bulletins(found, facts);
    judge_machine_bulletins(found, facts);
    judge_templates(found, facts);
    // No alignment was made on this way through, so there is none to pass on.
    settle_causes(found, config, nullptr, causes);
    return found.take();
  }
  // Each of these three steps needs the result of the one before, and the edges are used once more
  // near the end by judge_blank_edges().
  BlankEdges edges = blank_edges(config);
  std::vector<AlignedLine> lines = aligned_lines(config, edges);
  Alignment alignment = align_values(lines, config.comments_at_end);
  judge_file(found, facts, lines, alignment, causes);
  std::vector<int> told = explain_values(found, config, alignment, lines, causes);
  // Colours written as words, or codes of the wrong kind, where many are:
  // one finding for them all, if the file is not shifted.
  using Many = void (*)(FindingList&, const ConfigFacts&, const std::vector<int>&);
  // The three lists are worked out before any judge runs. Codes of the wrong kind count only where
  // the alignment made no edit: in a shifted file a code may look wrong merely because it stands
  // in another value's place.
  const std::pair<std::vector<int>, Many> habits[] = {
      {colours_written_as_words(config), judge_colours_written_as_words},
      {alignment.edits.empty() ? codes_of_the_wrong_kind(config) : std::vector<int>(),
       judge_codes_of_the_wrong_kind},
      {colours_with_text_after(config), judge_colours_with_text_after},
  };
  for (const auto& [values, judge] : habits) {
    // Three or more make a habit and get one finding. With two, nothing is added to `told`, and
    // judge_values() gets them like other values.
    if (values.size() >= 3) {
      judge(found, config, values);
      for (int value : values) {
        // `told` holds line numbers while the lists hold value numbers, so each value is turned
        // into its line here.
        told.push_back(config.sources.values[static_cast<std::size_t>(value)].line);
      }
    }
  }
  judge_values(found, config, alignment, lines, facts.environment, told);
  judge_log_kind(found, facts);
  judge_log(found, facts);
  // Has to come before judge_feed(), which takes this warning away again when no run is kept.
  judge_period(found, facts);
  judge_feed(found, facts);
  judge_bulletins(found, facts);
  judge_machine_bulletins(found, facts);
  judge_bulletins_beside(found, facts);
  judge_bulletin_names(found, facts);
  judge_rip_bottom_text(found, facts);
  judge_templates(found, facts);
  // Causes point at findings by index, so this comes before the erasing steps below, which would
  // move the entries. judge_feed() erases earlier, but what it removes is judge_period()'s
  // warning, added after the last cause, so the indexes still hold.
  settle_causes(found, config, &alignment, causes);
  // Needs both sides in the list: the findings about paths, and the errors of the log and the
  // bulletins that replace them.
  drop_path_findings_of_failures(found);
  judge_blank_edges(found, facts, edges);
  // A line that a cause tells of whole has no findings of its own.
  std::erase_if(found.list(), [&told](const Finding& finding) {
    // Only these two kinds go. An error that the log or a bulletin does not open stays even if its
    // line is in `told`, because the cause speaks of how the line is written, not of the file it
    // names.
    return (finding.kind == FindingKind::kValue || finding.kind == FindingKind::kPath) &&
           std::ranges::find(told, finding.line) != told.end();
  });
  return found.take();
}

int check_exit_code(const std::vector<Finding>& findings) {
  if (findings.empty()) {
    return 0;
  }
  // A single error decides the code: three warnings give 1, and the same three with one error give
  // 2.
  bool error = std::any_of(findings.begin(), findings.end(),
                           [](const Finding& f) { return f.severity == Severity::kError; });
  return error ? 2 : 1;
}

}  // namespace quorveld
