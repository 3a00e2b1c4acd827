/*
 * Judges how the configuration file is laid out in lines, before or beside the judging of its
 * single values. find_problems() first tries the methods that return bool: each either adds
 * nothing and returns false, or adds one finding that stands for the whole file and returns true,
 * which ends the search. Only when none of them matches does judge_file() run, with the alignment
 * of lines to places, to tell of a Ctrl-Z, a file too short or too long, and long lines. Findings
 * that put values out of place also leave a Cause, which holds the finding's index in the shared
 * list.
 */
#include "check/file_findings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bulletins/rip_bulletin.h"
#include "check/edit_findings.h"
#include "check/encoding.h"
#include "check/line_looks.h"
#include "check/value_words.h"
#include "check/words.h"
#include "input/text_file.h"

namespace quorveld {
namespace {

constexpr std::string_view kHowToSave =
    "plain text, code page 437 or ASCII, with DOS or Unix line ends";

void judge_long_lines(FindingList& found, const ConfigFacts& facts, std::vector<Cause>& causes) {
  const auto& values = facts.sources.values;
  for (int first = 0; first < facts.sources.taken;) {
    int last = first;
    while (last + 1 < facts.sources.taken && values[static_cast<std::size_t>(last + 1)].line ==
                                                 values[static_cast<std::size_t>(first)].line) {
      ++last;
    }
    const ValueSource& start = values[static_cast<std::size_t>(first)];
    std::string span =
        "value" + (first == last ? " " + std::to_string(first)
                                 : "s " + std::to_string(first) + " to " + std::to_string(last));
    const std::string piece = std::to_string(TextReader::kPieceLimit);
    // The first value taken from the line is not the line's first piece, so that piece went by as
    // a comment. This comes before the test for several values because a single value out of a
    // comment already shifts the rest, and a long comment can fill several values too.
    if (start.piece > 1) {
      // The size of the list before the warning is added is the index the warning will get, so the
      // cause must be pushed first.
      causes.push_back({found.list().size(), first});
      found.warn(first, start.line,
                 "line " + std::to_string(start.line) + " is a comment of " + piece +
                     " characters or more; a run reads it in pieces of " + piece +
                     " and takes the pieces after the first as " + span +
                     ", which shifts every value after them",
                 "break the comment into lines of fewer than " + piece + " characters",
                 FindingKind::kLongLine);
    } else if (last > first) {
      causes.push_back({found.list().size(), first});
      found.warn(first, start.line,
                 "line " + std::to_string(start.line) + " has " + piece +
                     " characters or more; a run reads it in pieces of " + piece + " that fill " +
                     span + ", which shifts every value after them",
                 "shorten the line to fewer than " + piece + " characters", FindingKind::kLongLine);
    }
    first = last + 1;
  }
}

// The file ends before the last value: from where on a value line may be
// missing, as far as the lines fit one place later too.
void judge_short_file(FindingList& found, const ConfigFacts& facts,
                      const std::vector<AlignedLine>& lines) {
  const ConfigSources& sources = facts.sources;
  int from = first_line_that_fits_later(lines, sources.taken);
  int first = from > 0 ? facts.value_lines[static_cast<std::size_t>(from - 1)].line + 1 : 1;
  Finding finding;
  finding.kind = FindingKind::kFileEnds;
  finding.value = sources.taken;
  // Where the last certain value stands on the file's last line, the line after it does not exist,
  // so the last line is taken instead. A last_line of 0 then says that the finding is about a
  // single line.
  finding.line = std::min(first, facts.lines);
  finding.last_line = facts.lines > finding.line ? facts.lines : 0;
  finding.problem = "the file ends after " + std::to_string(sources.taken) + " values; " +
                    values_span(sources.taken, kRequiredValueCount - 1) +
                    (sources.taken + 1 == kRequiredValueCount ? " stays" : " stay") + " empty or 0";
  // A last line with no line end that fits its place no more tells of a
  // file cut in the middle of it, as a copy broken off leaves it: that
  // comes first. Only a file short enough to be seen whole can tell.
  const std::string& whole = facts.bytes.head;
  // The head holds the file's last byte only when it is as long as the file. For a larger file
  // head.back() is a byte somewhere in the middle and says nothing about how the file ends.
  bool no_line_end = facts.bytes.size == whole.size() && !whole.empty() && whole.back() != '\n' &&
                     whole.back() != '\r';
  const int last = sources.taken - 1;
  // With no value taken, last is -1. The index is raised to 0 only to keep the access in range,
  // and the test of last below then rules the value out.
  const ValueSource& end = sources.values[static_cast<std::size_t>(std::max(last, 0))];
  // The last value must also stand on the file's last line. If comments follow it, the line
  // without a line end is a comment, and the value before it was not cut.
  bool cut = no_line_end && last >= 0 && end.line == facts.lines &&
             !fits(kConfigPositions[static_cast<std::size_t>(last)].kind, end.as_read);
  if (cut) {
    finding.value = last;
    finding.problem =
        "the file ends in the middle of line " + std::to_string(end.line) +
        ", as a copy broken off leaves it: its " + shown_text(end.as_read) + " is not " +
        kind_with_article(last) + ", and " + values_span(sources.taken, kRequiredValueCount - 1) +
        (sources.taken + 1 == kRequiredValueCount ? " stays" : " stay") + " empty or 0";
  }
  const int missing = kRequiredValueCount - sources.taken;
  // Only texts missing, where the texts read are no numbers (a colour value
  // lost above shifts one there): what to write for them is plain.
  bool only_texts = sources.taken >= kTopTextValue;
  // If the file ends just before the top text, this loop has nothing to look at and only_texts
  // stays true: both texts are missing and nothing speaks against it.
  for (int value = kTopTextValue; value < sources.taken; ++value) {
    only_texts = only_texts && !is_number(sources.values[static_cast<std::size_t>(value)].as_read);
  }
  // The cut line goes first, because adding lines after half a value would leave that value wrong.
  // The advice about NONE is given only where nothing but texts can be missing; a missing number
  // needs the general advice.
  finding.fix = cut ? "write line " + std::to_string(end.line) +
                          " whole again, and add the missing value lines after it (" +
                          std::string(kValueList) + " lists all " +
                          std::to_string(kRequiredValueCount) + ")"
                : only_texts ? std::string(missing == 1 ? "add a line" : "add a line for each") +
                                   " at the end of the file: NONE for no text, or the line of text "
                                   "itself (" +
                                   std::string(kValueList) + " lists all " +
                                   std::to_string(kRequiredValueCount) + " values)"
                             : "add the missing value lines (" + std::string(kValueList) +
                                   " lists all " + std::to_string(kRequiredValueCount) + ")";
  found.add(std::move(finding));
}

// Which of the two text lines a file that ends one value short has lost,
// as its comments tell: a comment before each value, as in the bundled
// example, leaves two comments together where a line went missing, or a
// comment at the end with no value after it.
enum class LostText { kTop, kBottom, kEither };

LostText lost_text(const ConfigFacts& facts) {
  auto line = [&](int index) { return facts.value_lines[static_cast<std::size_t>(index)].line; };
  int last = facts.sources.taken - 1;
  int before = line(last) - line(last - 1) - 1;
  int usual = line(last - 1) - line(last - 2) - 1;
  int after = facts.lines - line(last);
  if (before > usual) {
    return LostText::kTop;
  }
  return after > 0 ? LostText::kBottom : LostText::kEither;
}

// Whether the file ends one value short of the required ones with a text in
// its last place, the top text's, which would fit the bottom text's as
// well: one of the two text lines is missing, and which one the values
// cannot tell.
bool lacks_a_text_line(const ConfigFacts& facts, const std::vector<AlignedLine>& lines) {
  int taken = facts.sources.taken;
  auto text = [](int value) {
    return kConfigPositions[static_cast<std::size_t>(value)].kind == ValueKind::kText;
  };
  // The first test also keeps text(taken) inside the table of positions. The last one asks that
  // only the final line could stand one place later: if earlier lines could as well, the lost line
  // need not be a text.
  return taken + 1 == kRequiredValueCount && taken >= 3 && text(taken - 1) && text(taken) &&
         first_line_that_fits_later(lines, taken) == taken - 1;
}

// What a run makes of a file without one of its text lines: the bottom text
// stays empty, so the RIP bulletin ends with the command that clears the
// caller's screen; and where the top text is the lost one, the bottom text
// stands on top.
std::string lost_text_effect(const CheckFacts& facts, LostText lost) {
  const Config& config = facts.config.loaded.config;
  std::vector<std::string> effects;
  // Where the top text is lost, config.top_text holds the line that was written as the bottom
  // text, and that is what would be shown above. Where it is unclear which one is lost, this is
  // told as well. NONE shows nothing, so it has no such effect.
  if (lost != LostText::kBottom && config.top_text != kNone) {
    effects.push_back("show " + short_quoted_visible(config.top_text) + " above every bulletin");
  }
  if (facts.config.loaded.config.rip_path != kNone) {
    effects.push_back("end the RIP bulletin with " + quoted_escaped(kRipSceneEnd) +
                      ", which clears the caller's screen as soon as it is drawn");
  }
  std::string text = "value " + std::to_string(kBottomTextValue) + " stays empty";
  // Joins what applies: with both effects the text reads "...; a run would show ... above every
  // bulletin, and end the RIP bulletin with ...". With none it stops after the empty value.
  for (std::size_t k = 0; k < effects.size(); ++k) {
    text += (k == 0 ? "; a run would " : ", and ") + effects[k];
  }
  return text;
}

// The text line commented out, as a sysop switches a text off: the top
// text's among the comments before the last value, or the bottom text's
// among those after it.
std::optional<Finding> commented_text(const CheckFacts& facts) {
  const ConfigFacts& config = facts.config;
  struct Place {
    std::string_view comments;
    int next_line;  // the line after them
    int value;
  };
  const Place places[] = {
      {config.comments_before[kTopTextValue], config.value_lines[kTopTextValue].line,
       kTopTextValue},
      {config.comments_at_end, config.lines + 1, kBottomTextValue},
  };
  // The place of the top text is looked at first and the first match is returned, so if both
  // places hold a commented text only the top one is told.
  for (const Place& at : places) {
    std::optional<int> which = commented_value(at.comments, at.value);
    if (!which) {
      continue;
    }
    std::string_view comments = at.comments;
    int line = at.next_line - static_cast<int>(std::ranges::count(comments, '\n'));
    // Drops one whole line on each turn, so that the matching comment stands at the front and can
    // be cut off at its own line end.
    for (int k = 0; k < *which; ++k) {
      comments.remove_prefix(comments.find('\n') + 1);
    }
    Finding finding =
        commented_out(line + *which, comments.substr(0, comments.find('\n')), at.value);
    finding.value = at.value;
    finding.consequence =
        lost_text_effect(facts, at.value == kTopTextValue ? LostText::kTop : LostText::kBottom);
    return finding;
  }
  return std::nullopt;
}

// Called only after lacks_a_text_line() has said yes, so the top text's place is the last one
// filled and the bottom text's is empty. A text found commented out shows exactly which line it
// was, so it is told instead of the guess from the gaps between lines.
void judge_lost_text(FindingList& found, const CheckFacts& facts) {
  if (std::optional<Finding> commented = commented_text(facts)) {
    found.add(std::move(*commented));
    return;
  }
  const ConfigFacts& config = facts.config;
  int last_line = config.value_lines[static_cast<std::size_t>(kTopTextValue)].line;
  std::string remaining = short_quoted_visible(config.loaded.config.top_text);
  std::string ends = "the file ends after " + std::to_string(config.sources.taken) + " values";
  std::string bottom_empty =
      "value " + std::to_string(kBottomTextValue) + ", the bottom text, stays empty";
  const std::string top_meaning(kConfigPositions[kTopTextValue].meaning);
  const std::string bottom_meaning(kConfigPositions[kBottomTextValue].meaning);
  LostText lost = lost_text(config);
  Finding finding;
  // These three settings fit a lost top text as they stand. The other two cases below overwrite
  // what differs, so a new case has to check value and line as well as the wording.
  finding.kind = FindingKind::kMissingText;
  finding.value = kTopTextValue;
  finding.line = last_line;
  switch (lost) {
    case LostText::kTop:
      finding.problem = "the top text's line seems to be missing just before this line: " + ends +
                        ", so a run takes " + remaining + " here as the top text, and " +
                        bottom_empty;
      finding.fix = "put back value " + std::to_string(kTopTextValue) + ", the " + top_meaning +
                    " (or NONE), just before line " + std::to_string(last_line);
      break;
    case LostText::kBottom:
      finding.value = kBottomTextValue;
      finding.line = config.lines;
      finding.problem =
          "the bottom text's line seems to be missing at the end of the file: " + ends + ", so " +
          bottom_empty;
      finding.fix = "add value " + std::to_string(kBottomTextValue) + ", the " + bottom_meaning +
                    " (or NONE), as the last line of the file";
      break;
    case LostText::kEither:
      // Either text may be the lost one, so the range runs from the line after the last value
      // before the texts to the end of the file. If that is a single line, last_line stays 0.
      finding.line = config.value_lines[static_cast<std::size_t>(kTopTextValue - 1)].line + 1;
      finding.last_line = config.lines > finding.line ? config.lines : 0;
      finding.problem = "one of the two text lines seems to be missing: " + ends +
                        ", so a run takes " + remaining + " on line " + std::to_string(last_line) +
                        " as the top text, and " + bottom_empty;
      finding.fix = "put back the missing one: the top text just before line " +
                    std::to_string(last_line) + ", or the bottom text as the last line of the file";
      break;
  }
  finding.consequence = lost_text_effect(facts, lost);
  found.add(std::move(finding));
}

}  // namespace

void add_habit(FindingList& found, std::vector<Cause>& causes, FindingKind kind, int first,
               int last, std::string problem, std::string fix, std::string consequence) {
  // Pushed before warn() for the same reason as in judge_long_lines(): the size is the index of
  // the finding about to be added.
  causes.push_back({found.list().size(), 0});
  // The value -1 ties the finding to no single value, and FindingList::take() sorts it ahead of
  // those that name a value from 0 up, feed findings aside.
  found.warn(-1, first, std::move(problem), std::move(fix), kind);
  // The reference is good only until something else is added to the list, so the remaining members
  // are filled in at once.
  Finding& finding = found.list().back();
  finding.last_line = last;
  finding.consequence = consequence.empty() ? "a run reads the values from line " +
                                                  std::to_string(first) + " on out of their places"
                                            : std::move(consequence);
}

void judge_file(FindingList& found, const CheckFacts& check, const std::vector<AlignedLine>& lines,
                const Alignment& alignment, std::vector<Cause>& causes) {
  const ConfigFacts& facts = check.config;
  const ConfigSources& sources = facts.sources;
  // Either an edit found by the alignment or a single line already accounted for counts as an
  // explanation. Alone it silences nothing: the tests below also ask whether the explanation
  // covers the whole shortage or surplus.
  bool explained = !alignment.edits.empty() ||
                   std::any_of(lines.begin(), lines.end(),
                               [](const AlignedLine& line) { return line.accounted_for; });
  // The values taken and those ignored together are the file's value lines, so this says whether
  // the alignment found a place for as many lines as there are.
  bool all_used = alignment.lines_used >= sources.taken + facts.ignored_values;
  // Once a run has taken as many values as it ever reads, what follows the Ctrl-Z would not have
  // been read anyway, so it is told only when fewer were taken.
  if (facts.bytes.bytes_after_ctrl_z() > 0 && sources.taken < kConfigValueCount) {
    found.warn(sources.taken, 0,
               "a Ctrl-Z at byte " + std::to_string(facts.bytes.ctrl_z_at) +
                   " ends the file for a run; " + std::to_string(facts.bytes.bytes_after_ctrl_z()) +
                   " bytes after it are never read",
               "remove the Ctrl-Z", FindingKind::kCtrlZ);
  }
  // An edit may explain one lost line while others are still missing. The short file is therefore
  // passed over only if the alignment is also complete.
  if (sources.taken < kRequiredValueCount && !(explained && alignment.complete())) {
    // A lost text is considered only where the alignment made no edit, since an edit already puts
    // the lost line elsewhere.
    if (alignment.edits.empty() && lacks_a_text_line(facts, lines)) {
      judge_lost_text(found, check);
    } else {
      judge_short_file(found, facts, lines);
    }
  }
  if (facts.ignored_values > 0 && !(explained && all_used)) {
    found.warn(kConfigValueCount - 1, facts.first_ignored_line,
               std::to_string(facts.ignored_values) + " more value line" +
                   (facts.ignored_values == 1 ? "" : "s") + " from line " +
                   std::to_string(facts.first_ignored_line) + " on " +
                   (facts.ignored_values == 1 ? "is" : "are") +
                   " never read: a run stops after the " + ordinal(kConfigValueCount) + " value",
               std::string(facts.ignored_values == 1 ? "remove it" : "remove them") +
                   ", or find the value line too many above (a comment without its \";\")",
               FindingKind::kIgnoredLines);
  }
  judge_long_lines(found, facts, causes);
}

bool judge_pairs_on_lines(FindingList& found, const ConfigFacts& facts,
                          std::vector<Cause>& causes) {
  constexpr std::size_t kMany = 3;
  std::vector<const ValueSource*> pairs;
  for (int value = 0; value < facts.sources.taken; ++value) {
    const ValueSource& source = facts.sources.values[static_cast<std::size_t>(value)];
    if (holds_two_numbers(source.as_read)) {
      pairs.push_back(&source);
    }
  }
  // One or two such lines may be slips, so they are left to the later checks. Returning false with
  // nothing added matters: the caller goes on to the next habit and then judges the values.
  if (pairs.size() < kMany) {
    return false;
  }
  add_habit(found, causes, FindingKind::kPairsOnLines, pairs.front()->line, pairs.back()->line,
            std::to_string(pairs.size()) +
                " value lines each hold two numbers, a colour pair on one line (" +
                quoted_escaped(pairs.front()->as_read) + " on line " +
                std::to_string(pairs.front()->line) +
                "): a run reads one value from a line, the first number, and drops the second",
            "put the second number of each of these lines on a line of its own after it",
            "a run reads " + std::to_string(facts.sources.taken) +
                " values in all, and no colour or text from line " +
                std::to_string(pairs.front()->line) + " on as meant");
  return true;
}

bool judge_values_side_by_side(FindingList& found, const ConfigFacts& facts,
                               std::vector<Cause>& causes) {
  std::vector<int> crowded;
  int most = 0;
  for (int value = 0; value < facts.sources.taken; ++value) {
    const ValueSource& source = facts.sources.values[static_cast<std::size_t>(value)];
    // Zero stands for an ordinary line here, and one crowded line is enough for the finding,
    // unlike the pairs, which need three. The largest count is shown only when a single line is
    // crowded, and is then that line's own count.
    if (int values = values_side_by_side(source.as_read); values > 0) {
      crowded.push_back(value);
      most = std::max(most, values);
    }
  }
  if (crowded.empty()) {
    return false;
  }
  const int value = crowded.front();
  const ValueSource& first = facts.sources.values[static_cast<std::size_t>(value)];
  const int last = facts.sources.values[static_cast<std::size_t>(crowded.back())].line;
  const std::string line = std::to_string(first.line);
  add_habit(
      found, causes, FindingKind::kPairsOnLines, first.line, last,
      (crowded.size() == 1
           ? "the line holds many values side by side (" + std::to_string(most) +
                 " numbers, paths or NONE), but a run reads one value from each line: it "
                 "takes the whole line as value "
           : std::to_string(crowded.size()) + " lines hold many values side by side (line " + line +
                 " the first), but a run reads one value from each line: it takes the "
                 "whole of line " +
                 line + " as value ") +
          std::to_string(value) + ", " + kind_with_article(value),
      "put each value on a line of its own, in the order " + std::string(kValueList) +
          " lists them",
      "a run reads " + counted(static_cast<std::uint64_t>(facts.sources.taken), "value", "values") +
          " in all, and none from line " + line + " on as meant");
  return true;
}

bool judge_empty_lines(FindingList& found, const ConfigFacts& facts, std::vector<Cause>& causes) {
  // Four, because the message names the first three lines and then says "and on". A lower limit
  // would make that untrue or, below three, read past the end of the list.
  constexpr std::size_t kMany = 4;
  const std::vector<int>& empty = facts.empty_value_lines;
  if (empty.size() < kMany) {
    return false;
  }
  add_habit(found, causes, FindingKind::kExtraLine, empty.front(), empty.back(),
            std::to_string(empty.size()) + " empty lines stand among the values (lines " +
                std::to_string(empty[0]) + ", " + std::to_string(empty[1]) + ", " +
                std::to_string(empty[2]) + " and on): a run takes each as a value",
            "remove the empty lines: every line that does not begin with \";\" is a value, an "
            "empty one too");
  return true;
}

bool judge_encoding(FindingList& found, const ConfigFacts& facts, std::vector<Cause>& causes) {
  Encoding encoding = encoding_of(facts.bytes.head);
  // Only the head of the file is looked at. The last branch below takes what is neither UTF-16 nor
  // rich text to be lines ending in a carriage return alone, so if misread() comes to cover
  // another kind, it needs a branch of its own here.
  if (!encoding.misread()) {
    return false;
  }
  std::string problem;
  std::string consequence;
  if (encoding.utf16 != Utf16::kNone) {
    problem = std::string("the file is saved as UTF-16") +
              (encoding.utf16 == Utf16::kLittleEndian ? " (little-endian" : " (big-endian") +
              (encoding.by_byte_order_mark ? ", told by its byte-order mark)"
                                           : ", told by a NUL byte beside every letter)") +
              ", two bytes for each character; a run reads one byte as one character";
    consequence = "a run takes " + std::to_string(facts.sources.taken) +
                  " lines of NUL bytes and letters as the values, none of them as meant";
  } else if (encoding.rich_text) {
    problem =
        "the file is saved as rich text (RTF, \"{\\rtf\" on its first line), as WordPad "
        "saves by default: its lines hold RTF commands, and a run reads them as they stand";
    consequence = "a run takes the RTF commands as part of the values, none of them as meant";
  } else {
    problem =
        "the lines of the file end with a carriage return alone (CR, as old Mac editors "
        "write them), which a run drops: it reads the whole file as one line";
    consequence = "a run takes its pieces of " + std::to_string(TextReader::kPieceLimit) +
                  " characters as " + std::to_string(facts.sources.taken) +
                  " values, none of them as meant";
  }
  causes.push_back({found.list().size(), 0});
  Finding finding;
  finding.kind = FindingKind::kEncoding;
  finding.line = 1;
  finding.problem = std::move(problem);
  finding.consequence = std::move(consequence);
  finding.fix = "save it as " + std::string(kHowToSave);
  found.add(std::move(finding));
  return true;
}

}  // namespace quorveld
