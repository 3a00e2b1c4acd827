/*
 * Turns the facts and findings of a check into the text a user reads, without reading the
 * configuration, log or bulletins itself. render_report() creates one Report and hands it to the
 * write_ functions in the order the sections appear: configuration, log, bulletins, relative
 * paths, findings. Each section appends finished lines to that shared buffer, which take() gives
 * up at the end. The log and bulletin sections need a configuration that was read without failure;
 * the paths and the findings are reported either way. Text is wrapped before it is coloured, so
 * that escape sequences do not count towards the width.
 */
#include "check/report.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "bulletins/bulletin.h"
#include "check/encoding.h"
#include "check/words.h"
#include "input/log_dates.h"
#include "input/log_days.h"
#include "input/totals.h"
#include "run/console_texts.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

// Twelve blanks, as wide as the "%5d %4s  " columns that values_text() prints (5 + 1 + 4 + 2), so
// a value stands under its meaning. A change to that format or to the header line has to change
// this too.
constexpr std::string_view kIndent = "            ";
// Every line of the report fits a terminal of this width.
constexpr std::size_t kReportWidth = 80;
// A finding's lines after its first, and a long value's.
constexpr std::size_t kFindingIndent = 4;
// One column further in than the value's first line, which marks the rest of a long value as a
// continuation.
constexpr std::size_t kValueIndent = kIndent.size() + 1;

// `text` in lines of at most kReportWidth columns, each after the first
// indented by `indent`. Words are kept whole where they fit; a word longer
// than a line is cut.
std::vector<std::string> wrapped(std::string_view text, std::size_t indent) {
  std::vector<std::string> lines;
  std::string lead;
  // The first line has the full width, later ones what the indent leaves. `indent` must stay below
  // kReportWidth: with no room left, a pass would remove nothing and the loop would not end.
  while (lead.size() + text.size() > kReportWidth) {
    std::size_t room = kReportWidth - lead.size();
    // The search includes position `room` itself: a blank there means the words before it fill the
    // line exactly. With no indent, a blank at index 80 gives a line of 80 columns. A blank at
    // index 0 does not count, since cutting there would give a line without text.
    std::size_t cut = text.rfind(' ', room);
    bool at_blank = cut != std::string_view::npos && cut > 0;
    std::size_t taken = at_blank ? cut : room;
    lines.push_back(lead + std::string(text.substr(0, taken)));
    // The blank at a cut is dropped, as the line break stands for it; a word cut in the middle
    // loses nothing.
    text.remove_prefix(at_blank ? taken + 1 : taken);
    lead.assign(indent, ' ');
  }
  lines.push_back(lead + std::string(text));
  return lines;
}

// `text` cut into lines of kReportWidth columns, each after the first
// indented by `indent`, without looking for blanks: a value is shown byte
// for byte, and joining its lines gives it back.
std::vector<std::string> cut(std::string_view text, std::size_t indent) {
  std::vector<std::string> lines;
  std::string lead;
  // Unlike wrapped(), this drops no blank at a cut, so blanks within a value stay visible. The
  // same limit on `indent` holds.
  while (lead.size() + text.size() > kReportWidth) {
    std::size_t room = kReportWidth - lead.size();
    lines.push_back(lead + std::string(text.substr(0, room)));
    text.remove_prefix(room);
    lead.assign(indent, ' ');
  }
  lines.push_back(lead + std::string(text));
  return lines;
}

// Collects the report in one string. line() and append() take text as it is, so their callers see
// to the width; words() and heading() wrap first.
class Report {
 public:
  explicit Report(bool colour) : colour_(colour) {}

  void line(std::string_view text = "") {
    text_.append(text);
    text_.push_back('\n');
  }
  // A line of words, wrapped.
  void words(std::string_view text, std::size_t indent = kFindingIndent) {
    for (const std::string& piece : wrapped(text, indent)) {
      line(piece);
    }
  }
  // Wraps first and then paints each line by itself, so the width is measured on visible text and
  // no attribute runs on across a line break.
  void heading(std::string_view text) {
    for (const std::string& piece : wrapped(text, kFindingIndent)) {
      line(painted(piece, "1"));
    }
  }
  // `sequence` holds the parameters of a terminal's SGR escape: "1" is bold, "1;31" bold red,
  // "1;33" bold yellow. The closing reset ends all attributes, so painted pieces cannot be nested.
  // Without colour the text comes back unchanged.
  std::string painted(std::string_view text, std::string_view sequence) const {
    if (!colour_) {
      return std::string(text);
    }
    return "\x1b[" + std::string(sequence) + "m" + std::string(text) + "\x1b[0m";
  }
  // Whole lines, each with its line feed.
  void append(std::string_view lines) { text_.append(lines); }
  // Moves the text out, so this has to be the last call on a report.
  std::string take() { return std::move(text_); }

 private:
  bool colour_;
  std::string text_;
};

// A colour value's meaning is its pair's role and its kind.
std::string meaning_of(const ConfigPosition& position) {
  if (!position.is_colour()) {
    return std::string(position.meaning);
  }
  return std::string(position.meaning) + ": " + std::string(kind_name(position.kind));
}

// The number as stored, with the text it was read from when that differs,
// and what it means.
std::string shown_number(std::string_view as_read, std::int16_t stored, std::string_view words) {
  // The comparison is by text, not by number: a value written 007 and stored as 7 is shown as
  // written, followed by "read as 7".
  std::string shown = std::to_string(stored);
  if (as_read != shown) {
    shown = quoted_escaped(as_read) + ", read as " + shown;
  }
  return words.empty() ? shown : shown + " = " + std::string(words);
}

std::string shown_value(const ValueSource& source, const ColourTable& colours,
                        const ConfigPosition& position) {
  if (!position.is_colour()) {
    // A title is free text, so one that equals kNone is a title like others and gets no "(switched
    // off)".
    bool off = position.kind != ValueKind::kTitle && source.as_read == kNone;
    return quoted_escaped(source.as_read) + (off ? " (switched off)" : "");
  }
  // A colour is described together with the entry just before it in the table, its pair's
  // attribute. The attribute branch therefore has to come first, and a position of another colour
  // kind must not have index 0.
  std::size_t index = static_cast<std::size_t>(position.colour);
  if (position.kind == ValueKind::kAttribute) {
    return shown_number(source.as_read, colours.values[index],
                        attribute_word(colours.values[index]));
  }
  return shown_number(source.as_read, colours.values[index],
                      colour_words(colours.values[index - 1], colours.values[index]));
}

}  // namespace

std::string values_text(const ConfigSources& sources, const ColourTable& colours,
                        ConfigTable table) {
  Report report(false);
  report.line("Value Line  Meaning, and the value as read");
  for (const ConfigPosition& position : table) {
    // Numbers count from 0, so with 5 values taken, number 4 is present and number 5 is not.
    // `sources.values` still needs an entry for each position in the table, because a value that
    // may be left out is shown from its entry too.
    bool present = position.number < sources.taken;
    const ValueSource& source = sources.values[static_cast<std::size_t>(position.number)];
    std::string place = present ? std::to_string(source.line) : "-";
    char head[32];  // two ints of any size fit
    std::snprintf(head, sizeof head, "%5d %4s  ", position.number, place.c_str());
    std::string piece = present && source.piece > 1
                            ? " (piece " + std::to_string(source.piece) + " of line " + place + ")"
                            : "";
    report.words(head + meaning_of(position) + piece, kIndent.size() + 2);
    std::string shown = present ? shown_value(source, colours, position)
                        : position.may_be_missing
                            ? "(left out) " + shown_value(source, colours, position)
                            : "(missing)";
    for (const std::string& line : cut(std::string(kIndent) + shown, kValueIndent)) {
      report.line(line);
    }
  }
  return report.take();
}

namespace {

// Stops at the first thing that makes the rest meaningless: a failed read leaves only the heading,
// and a misread encoding leaves the counts but no values.
void write_configuration(Report& report, const ConfigFacts& facts) {
  std::string title = "Configuration " + escaped_bytes(facts.loaded.path);
  if (!facts.status.ok()) {
    bool opened = facts.opened();
    report.heading(title + (opened ? ": cannot be read to its end" : ": does not open"));
    return;
  }
  report.heading(title + ": " + counted(facts.bytes.size, "byte", "bytes") + ", " +
                 counted(static_cast<std::uint64_t>(facts.lines), "line", "lines") + ", " +
                 counted(static_cast<std::uint64_t>(facts.sources.taken), "value", "values"));
  if (encoding_of(facts.bytes.head).misread()) {
    report.words(
        "The values are not shown one by one: a run reads this file wrongly from its "
        "first line on (see the findings).",
        0);
    return;
  }
  // values_text() has already fitted its lines to the width, so they go in unwrapped; wrapping
  // them again would break the columns.
  report.append(values_text(facts.sources, facts.loaded.config.colours));
}

// A path as read from the file; from a file a run reads wrongly, only its
// start, since it is nothing like what was meant.
std::string shown_path(const ConfigFacts& facts, std::string_view path) {
  constexpr std::size_t kStart = 16;
  if (!encoding_of(facts.bytes.head).misread() || path.size() <= kStart) {
    return escaped_bytes(path);
  }
  return escaped_bytes(path.substr(0, kStart)) + "...";
}

// The order of the tests matters: the counts and totals are used only once the log is known to be
// switched on, read by the check and opened.
void write_log(Report& report, const CheckFacts& facts) {
  const LogFacts& log = facts.log;
  std::string title = "Log " + shown_path(facts.config, facts.config.loaded.config.log_path);
  if (log.switched_off) {
    report.heading("Log: switched off (NONE)");
    return;
  }
  if (!log.other_kind.empty()) {
    title += ", " + log.other_kind;
  }
  if (log.unread) {
    report.heading(title + ": not read by the check");
    return;
  }
  if (!log.opened.ok()) {
    report.heading(title + ": does not open");
    return;
  }
  // A log that opened but failed further on is still reported with its counts and totals; the
  // heading then says that they stop short of its end.
  report.heading(title + ": " + counted(log.bytes.size, "byte", "bytes") + ", " +
                 counted(static_cast<std::uint64_t>(log.stats.lines), "line", "lines") + ", " +
                 counted(static_cast<std::uint64_t>(log.stats.begin_lines), "run", "runs") +
                 (log.read.ok() ? "" : ", cannot be read to its end"));
  if (log.days.range.any()) {
    report.words("  Of the dates given: the " +
                 counted(static_cast<std::uint64_t>(runs_counted(log.days)), "run", "runs") + " " +
                 dates_text(log.days.range));
  }
  report.words("  " + escaped_bytes(period_text(log.stats)));
  for (std::size_t row = 0; row < kTotals.size(); ++row) {
    report.words("  " + escaped_bytes(total_text(log.stats, row)));
  }
}

std::string outcome_words(const BulletinFacts& bulletin) {
  switch (bulletin.outcome) {
    case BulletinOutcome::kSwitchedOff:
      return "switched off";
    case BulletinOutcome::kCreated:
      return "would be created";
    case BulletinOutcome::kOverwritten:
      return bulletin.in_place.empty()
                 ? "would be overwritten"
                 : "would be overwritten in place: " + escaped_bytes(bulletin.in_place);
    // Any outcome not named above is shown as a failure, with its kind and its reason.
    default:
      return std::string(failure_words(bulletin.trouble)) + ": " + escaped_bytes(bulletin.reason);
  }
}

void write_bulletins(Report& report, const CheckFacts& facts) {
  report.heading("Bulletins");
  for (const BulletinFacts& bulletin : facts.bulletins) {
    std::string name(bulletin.kind->name);
    // Pads the name to six columns, or cuts it there. With the two blanks before it that makes 8,
    // the indent given to words(), so wrapped lines continue under the path.
    name.resize(6, ' ');
    report.words(
        "  " + name + shown_path(facts.config, bulletin.path) + ": " + outcome_words(bulletin), 8);
  }
}

// Where each relative path leads: a run takes them from the folder it
// starts in, which is not always the folder of the configuration.
void write_folder(Report& report, const CheckFacts& facts) {
  // From a misread configuration only its own path is listed, since the paths inside it are not
  // what was meant.
  std::vector<std::string> paths = {facts.config.loaded.path};
  if (!encoding_of(facts.config.bytes.head).misread()) {
    paths.push_back(facts.config.loaded.config.log_path);
    for (const BulletinFacts& bulletin : facts.bulletins) {
      paths.push_back(bulletin.path);
    }
  }
  // Leaves the paths that depend on the start folder. If none is left, the section is omitted
  // together with its blank line.
  std::erase_if(paths, [](const std::string& path) {
    return path.empty() || path == kNone || is_absolute_path(path);
  });
  if (paths.empty()) {
    return;
  }
  report.line();
  if (facts.start_folder.empty()) {
    report.heading("Relative paths: taken from the folder a run starts in");
    return;
  }
  report.heading("Relative paths, taken from the folder a run starts in:");
  report.words("  " + escaped_bytes(facts.start_folder));
  std::vector<std::string> shown;
  for (const std::string& path : paths) {
    // A path used more than once is listed once, at its first place.
    if (std::find(shown.begin(), shown.end(), path) == shown.end()) {
      shown.push_back(path);
      report.words("  " + escaped_bytes(path) + " is " +
                   escaped_bytes(path_in_folder(facts.start_folder, path)));
    }
  }
}

void write_finding(Report& report, const Finding& finding) {
  bool error = finding.severity == Severity::kError;
  std::string_view severity = error ? "error" : "warning";
  std::vector<std::string> lines = wrapped(finding_text(finding), kFindingIndent);
  // Replaces the plain word at the start by its painted form. This relies on finding_text()
  // beginning with the same "error" or "warning", and comes after wrapping because the paint adds
  // bytes that take no columns: "error" grows from 5 to 16.
  lines[0].replace(0, severity.size(), report.painted(severity, error ? "1;31" : "1;33"));
  for (const std::string& line : lines) {
    report.line(line);
  }
  if (!finding.consequence.empty()) {
    report.words("  " + finding_effect_text(finding));
  }
}

void write_findings(Report& report, const std::vector<Finding>& findings) {
  report.heading(findings_summary(findings));
  for (const Finding& finding : findings) {
    write_finding(report, finding);
  }
}

}  // namespace

std::string finding_text(const Finding& finding) {
  std::string text = finding.severity == Severity::kError ? "error: " : "warning: ";
  if (finding.value >= 0) {
    text += "value " + std::to_string(finding.value) + ", ";
  }
  if (finding.line > 0) {
    text += (finding.last_line > finding.line ? "lines " + std::to_string(finding.line) + " to " +
                                                    std::to_string(finding.last_line)
                                              : "line " + std::to_string(finding.line)) +
            ", ";
  }
  if (finding.value >= 0 || finding.line > 0) {
    text.replace(text.size() - 2, 2, ": ");
  }
  return text + finding.problem + ". Fix: " + finding.fix + ".";
}

std::string finding_effect_text(const Finding& finding) {
  return finding.consequence.empty() ? "" : "In effect: " + finding.consequence + ".";
}

// Whatever is not an error counts as a warning, so three findings with one error give two
// warnings. Errors alone decide the verdict: warnings, however many, still let a run complete.
std::string findings_summary(const std::vector<Finding>& findings) {
  std::size_t errors = 0;
  for (const Finding& finding : findings) {
    errors += finding.severity == Severity::kError ? 1 : 0;
  }
  std::size_t warnings = findings.size() - errors;
  std::string verdict = errors > 0 ? "; a run would fail" : "; a run would complete";
  if (findings.empty()) {
    return "Findings: none" + verdict;
  }
  return "Findings: " + counted(warnings, "warning", "warnings") + ", " +
         counted(errors, "error", "errors") + verdict;
}

std::string render_report(const CheckFacts& facts, const std::vector<Finding>& findings,
                          bool colour) {
  Report report(colour);
  report.heading("QUORVELD " + std::string(kVersion) + " check of " +
                 escaped_bytes(facts.config.loaded.path));
  report.line();
  write_configuration(report, facts.config);
  if (facts.config.status.ok()) {
    report.line();
    write_log(report, facts);
    report.line();
    write_bulletins(report, facts);
  }
  write_folder(report, facts);
  report.line();
  write_findings(report, findings);
  return report.take();
}

}  // namespace quorveld
