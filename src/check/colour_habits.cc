/*
 * Finds habits that show in many colour values and tells each in a single finding. A habit takes
 * two steps: a collector returns the numbers of the values that show it, in the order of
 * kConfigPositions, and a judge turns that list into one finding, which runs from the first
 * value's line to the last's and quotes the first as its example. The collectors set no minimum,
 * so how many make a habit is left to the caller; a judge needs a list that is not empty.
 */
#include "check/colour_habits.h"

#include <cstdint>
#include <string>
#include <vector>

#include "check/words.h"
#include "input/config_positions.h"

namespace quorveld {
namespace {

// The colour values the file holds, in its order.
std::vector<const ConfigPosition*> colours_taken(const ConfigFacts& facts) {
  std::vector<const ConfigPosition*> colours;
  for (const ConfigPosition& position : kConfigPositions) {
    // With 5 values taken, positions 0 to 4 pass, so a file that ends early yields no position
    // without a value.
    if (position.is_colour() && position.number < facts.sources.taken) {
      colours.push_back(&position);
    }
  }
  return colours;
}

// Returns a reference into facts, not a copy: a string view made from a temporary would dangle.
const std::string& as_read(const ConfigFacts& facts, const ConfigPosition& position) {
  return facts.sources.values[static_cast<std::size_t>(position.number)].as_read;
}

}  // namespace

std::vector<int> colours_written_as_words(const ConfigFacts& facts) {
  std::vector<int> values;
  for (const ConfigPosition* position : colours_taken(facts)) {
    // Tests whether a number came back, not what it is, so a word that means 0 counts too.
    if (number_of_word(as_read(facts, *position), position->kind)) {
      values.push_back(position->number);
    }
  }
  return values;
}

void judge_colours_written_as_words(FindingList& found, const ConfigFacts& facts,
                                    const std::vector<int>& values) {
  const ValueSource& first = facts.sources.values[static_cast<std::size_t>(values.front())];
  Finding finding;
  finding.kind = FindingKind::kColourWords;
  finding.line = first.line;
  finding.last_line = facts.sources.values[static_cast<std::size_t>(values.back())].line;
  finding.problem = std::to_string(values.size()) + " colour values are written as words (" +
                    quoted_escaped(first.as_read) + " on line " + std::to_string(first.line) +
                    "), which a run reads as 0";
  finding.fix =
      "write each as its number: an attribute 0 (normal) or 1 (bright); a foreground code 30 to "
      "37 and a background code 40 to 47, for black, red, green, yellow, blue, magenta, cyan and "
      "white in that order";
  found.add(std::move(finding));
}

std::vector<int> colours_with_text_after(const ConfigFacts& facts) {
  std::vector<int> values;
  for (const ConfigPosition* position : colours_taken(facts)) {
    std::string_view text = without_blanks(as_read(facts, *position));
    std::size_t end = text.find_first_not_of("0123456789");
    // "44 blue" gives 2 and counts; "44" gives npos and "blue" gives 0, so neither does. A leading
    // sign also gives 0 and leaves the value out.
    if (end != 0 && end != std::string_view::npos) {
      values.push_back(position->number);
    }
  }
  return values;
}

void judge_colours_with_text_after(FindingList& found, const ConfigFacts& facts,
                                   const std::vector<int>& values) {
  const ValueSource& first = facts.sources.values[static_cast<std::size_t>(values.front())];
  std::string_view text = without_blanks(first.as_read);
  Finding finding;
  finding.kind = FindingKind::kColourWords;
  finding.line = first.line;
  finding.last_line = facts.sources.values[static_cast<std::size_t>(values.back())].line;
  // Needs values from colours_with_text_after: for digits alone the search gives npos, on which
  // substr throws. Of "44 blue" it quotes the part from the blank on.
  finding.problem = std::to_string(values.size()) + " colour values have text after the number (" +
                    quoted_escaped(text.substr(text.find_first_not_of("0123456789"))) +
                    " on line " + std::to_string(first.line) + "), which a run drops";
  finding.fix = "write only the number on each of these lines";
  found.add(std::move(finding));
}

std::vector<int> codes_of_the_wrong_kind(const ConfigFacts& facts) {
  std::vector<int> values;
  const ColourTable& colours = facts.loaded.config.colours;
  for (const ConfigPosition* position : colours_taken(facts)) {
    ValueKind kind = position->kind;
    // The code comes from the loaded table, by the position's colour index, while the list keeps
    // the position's number. Attributes pass neither test below, and a code of neither kind, such
    // as 99, is left out.
    std::int16_t code = colours.values[static_cast<std::size_t>(position->colour)];
    if ((kind == ValueKind::kForegroundCode && is_background_code(code)) ||
        (kind == ValueKind::kBackgroundCode && is_foreground_code(code))) {
      values.push_back(position->number);
    }
  }
  return values;
}

void judge_codes_of_the_wrong_kind(FindingList& found, const ConfigFacts& facts,
                                   const std::vector<int>& values) {
  const ValueSource& first = facts.sources.values[static_cast<std::size_t>(values.front())];
  // The kind the place expects. The code found there is of the other kind, so the message names
  // the two crosswise: a 44 here is a background code where a foreground belongs, and 10 less
  // gives 34, the same colour.
  bool foreground =
      kConfigPositions[static_cast<std::size_t>(values.front())].kind == ValueKind::kForegroundCode;
  Finding finding;
  finding.kind = FindingKind::kColourWords;
  finding.line = first.line;
  finding.last_line = facts.sources.values[static_cast<std::size_t>(values.back())].line;
  finding.problem = std::to_string(values.size()) +
                    " colour codes are of the wrong kind for their places (" + first.as_read +
                    " on line " + std::to_string(first.line) + ", a " +
                    (foreground ? "background" : "foreground") + " code where a " +
                    (foreground ? "foreground" : "background") + " belongs)";
  finding.fix =
      "write the code of the other kind for the same colour on each of these lines: less 10 "
      "where a foreground (30 to 37) belongs, 10 more where a background (40 to 47) does";
  found.add(std::move(finding));
}

}  // namespace quorveld
