// The explanation of a shifted configuration, over the bundled example made
// wrong in every place a hand edit can: each value line deleted, an empty
// line put at each place, each comment with its ";" taken away, each pair of
// neighbouring value lines swapped, a tab after each value and after all of
// them, each block of lines written twice, each run of colour pairs written
// code first, each value replaced by NONE, a DOS device or a name=value
// setting. The first finding must name the line of the mistake (or a span of
// lines that holds it and starts and ends where its effects do), a handful
// of findings must say it all, and where its fix can be followed word for
// word, following it must mend the file.
#include "check/alignment.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "check/example_lines.h"
#include "check/facts.h"
#include "check/findings.h"
#include "check/report.h"
#include "console/screen_model.h"
#include "reading/inputs.h"
#include "run/run.h"
#include "testing/memory_file_system.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

// The text as UTF-16 with its byte-order mark, as Notepad saves "Unicode".
std::string utf16(const std::string& text) {
  std::string wide = "\xFF\xFE";
  for (char c : text) {
    wide += {c, '\0'};
  }
  return wide;
}

struct Checked {
  std::vector<Finding> findings;
  std::string report;
};

Checked check_file(const std::string& config) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", config);
  files.add_file("MAIL.LOG", example("MAIL.LOG"));
  CheckFacts facts = gather_facts(files, "QUORVELD.CFG");
  facts.start_folder = "/bbs";
  Checked checked;
  checked.findings = find_problems(facts);
  checked.report = render_report(facts, checked.findings, false);
  return checked;
}

bool is_comment(const std::string& line) {
  return line.starts_with(";");
}

// The mistake stands somewhere in lines `first` to `last` of the changed
// file, whose lines are `changed`. A span of lines the first finding gives
// must hold it, start right after a value line (the last one in place
// before it) and end at a value line (the last one it may stand before) or
// at the end of the file.
Checked expect_named(const std::string& what, const std::vector<std::string>& changed, int first,
                     int last) {
  Checked checked = check_file(file_of(changed));
  if (checked.findings.empty()) {
    ADD_FAILURE() << what << ": no finding";
    return checked;
  }
  const Finding& named = checked.findings.front();
  int named_last = named.last_line > 0 ? named.last_line : named.line;
  EXPECT_TRUE(named.line <= last && named_last >= first)
      << what << ": the mistake is in lines " << first << " to " << last << "\n"
      << checked.report;
  auto value_line = [&](int line) {
    return line >= 1 && line <= static_cast<int>(changed.size()) &&
           !is_comment(changed[static_cast<std::size_t>(line - 1)]);
  };
  if (named.kind == FindingKind::kBlanks || named.kind == FindingKind::kReversedPairs) {
    // The span of the lines that hold the mistake itself.
    EXPECT_TRUE(value_line(named.line) && value_line(named.last_line)) << what << "\n"
                                                                       << checked.report;
  } else if (named.kind == FindingKind::kRepeatedLines) {
    // The lines written twice, from a value line or the comment after one.
    EXPECT_TRUE((value_line(named.line) || value_line(named.line - 1)) &&
                value_line(named.last_line))
        << what << "\n"
        << checked.report;
  } else if (named.last_line > 0) {
    EXPECT_TRUE(named.line == 1 || value_line(named.line - 1))
        << what << ": the span starts after line " << named.line - 1 << ", which holds no value\n"
        << checked.report;
    EXPECT_TRUE(named.last_line == static_cast<int>(changed.size()) || value_line(named.last_line))
        << what << ": the span ends at line " << named.last_line << ", which holds no value\n"
        << checked.report;
  }
  EXPECT_LE(checked.findings.size(), 4u) << what << "\n" << checked.report;
  std::istringstream report(checked.report);
  for (std::string line; std::getline(report, line);) {
    EXPECT_LE(line.size(), 80u) << what << ": " << line;
  }
  return checked;
}

TEST(Alignment, FindsEveryDeletedValueLine) {
  std::vector<std::string> lines = example_lines();
  int previous_value = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (is_comment(lines[k])) {
      continue;
    }
    std::vector<std::string> changed = lines;
    changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(k));
    // Between the value line before it and the one after, which now stands
    // one line up.
    int line = static_cast<int>(k) + 1;
    int next_value = line;
    while (next_value <= static_cast<int>(changed.size()) &&
           is_comment(changed[static_cast<std::size_t>(next_value - 1)])) {
      ++next_value;
    }
    expect_named("line " + std::to_string(line) + " deleted", changed, previous_value + 1,
                 std::min(next_value, static_cast<int>(changed.size())));
    previous_value = line;
  }
}

// Whether the edit only moved the last value lines on, into the places of
// the values after the 44th, which may be given: a line too many among the
// texts at the end of the file no longer shows in the count of its lines,
// and what stands in those places is judged as the templates it names.
bool only_runs_into_the_templates(const std::vector<std::string>& lines,
                                  const std::vector<std::string>& changed);

TEST(Alignment, FindsAnEmptyLineAtEveryPlace) {
  std::vector<std::string> lines = example_lines();
  for (std::size_t k = 0; k <= lines.size(); ++k) {
    std::vector<std::string> changed = lines;
    changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(k), "");
    int line = static_cast<int>(k) + 1;
    if (only_runs_into_the_templates(lines, changed)) {
      continue;
    }
    expect_named("an empty line " + std::to_string(line), changed, line, line);
  }
}

TEST(Alignment, FindsEveryCommentThatLostItsSemicolon) {
  std::vector<std::string> lines = example_lines();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!is_comment(lines[k])) {
      continue;
    }
    std::vector<std::string> changed = lines;
    changed[k].erase(0, 1);
    int line = static_cast<int>(k) + 1;
    if (only_runs_into_the_templates(lines, changed)) {
      continue;
    }
    expect_named("line " + std::to_string(line) + " without \";\"", changed, line, line);
  }
}

TEST(Alignment, FindsEverySwapOfNeighbouringValueLines) {
  std::vector<std::string> lines = example_lines();
  std::vector<std::size_t> values = value_line_indexes(lines);
  ASSERT_EQ(values.size(), static_cast<std::size_t>(kRequiredValueCount));
  for (std::size_t value = 0; value + 1 < values.size(); ++value) {
    std::vector<std::string> changed = lines;
    std::swap(changed[values[value]], changed[values[value + 1]]);
    if (changed == lines) {
      continue;  // two equal values
    }
    int first = static_cast<int>(values[value]) + 1;
    int second = static_cast<int>(values[value + 1]) + 1;
    std::string what = "lines " + std::to_string(first) + " and " + std::to_string(second);
    auto fits_place = [&](std::size_t place, std::size_t line) {
      return fits(kConfigPositions[place].kind, lines[values[line]]);
    };
    bool either_way = fits_place(value, value + 1) && fits_place(value + 1, value);
    bool both_misplaced = !fits_place(value, value + 1) && !fits_place(value + 1, value);
    if (either_way) {
      // Two paths, two titles: nothing tells that they were swapped.
      EXPECT_LE(check_file(file_of(changed)).findings.size(), 4u) << what;
      continue;
    }
    Checked checked = expect_named(what + " swapped", changed, first, second);
    if (both_misplaced && !checked.findings.empty()) {
      EXPECT_EQ(checked.findings.front().kind, FindingKind::kSwappedLines) << what << "\n"
                                                                           << checked.report;
      EXPECT_EQ(checked.findings.front().line, first) << what << "\n" << checked.report;
      EXPECT_TRUE(checked.findings.front().problem.starts_with(what + " look swapped: "))
          << checked.report;
    }
  }
}

TEST(Alignment, NamesATabAfterEachValue) {
  std::vector<std::string> lines = example_lines();
  for (std::size_t k : value_line_indexes(lines)) {
    std::vector<std::string> changed = lines;
    changed[k] += "\t";
    int line = static_cast<int>(k) + 1;
    Checked checked = expect_named("a tab after line " + std::to_string(line), changed, line, line);
    ASSERT_FALSE(checked.findings.empty());
    EXPECT_NE(checked.findings.front().problem.find("a tab"), std::string::npos) << line << "\n"
                                                                                 << checked.report;
  }
}

TEST(Alignment, NamesTabsAfterEveryValueInOneFinding) {
  std::vector<std::string> lines = example_lines();
  std::vector<std::size_t> values = value_line_indexes(lines);
  for (std::size_t k : values) {
    lines[k] += "\t";
  }
  int first = static_cast<int>(values.front()) + 1;
  int last = static_cast<int>(values.back()) + 1;
  Checked checked = expect_named("a tab after every value", lines, first, last);
  ASSERT_EQ(checked.findings.size(), 1u) << checked.report;
  EXPECT_EQ(checked.findings[0].kind, FindingKind::kBlanks);
  EXPECT_EQ(checked.findings[0].line, first);
  EXPECT_EQ(checked.findings[0].last_line, last);
}

TEST(Alignment, FindsTwoMistakesAtOnce) {
  std::vector<std::string> lines = example_lines();
  std::vector<std::string> changed = lines;
  changed.erase(changed.begin() + 29);       // value 11 on line 30
  changed.insert(changed.begin() + 59, "");  // an empty line 60
  Checked checked = check_file(file_of(changed));
  ASSERT_GE(checked.findings.size(), 2u) << checked.report;
  EXPECT_EQ(checked.findings[0].kind, FindingKind::kMissingLine) << checked.report;
  EXPECT_EQ(checked.findings[0].line, 31) << checked.report;
  EXPECT_EQ(checked.findings[1].kind, FindingKind::kExtraLine) << checked.report;
  EXPECT_EQ(checked.findings[1].line, 60) << checked.report;
  EXPECT_LE(checked.findings.size(), 3u) << checked.report;
}

TEST(Alignment, FindsAColourPairDeletedAsOneMistake) {
  // Value 16 and value 17 with the comment between them, lines 40 to 42: the
  // pairs around are alike, but value 16's comment is left, so the line
  // after it has two comments where each value has one: the values are
  // missing just before that line, line 41 now.
  std::vector<std::string> lines = example_lines();
  lines.erase(lines.begin() + 39, lines.begin() + 42);
  Checked checked = check_file(file_of(lines));
  ASSERT_EQ(checked.findings.size(), 1u) << checked.report;
  const Finding& pair = checked.findings[0];
  EXPECT_EQ(pair.kind, FindingKind::kMissingLine);
  EXPECT_EQ(pair.line, 41) << checked.report;
  EXPECT_NE(pair.problem.find("2 value lines seem to be missing"), std::string::npos)
      << checked.report;
}

TEST(Alignment, JudgesAShiftedLineForThePlaceItIsMeantFor) {
  std::vector<std::string> lines = example_lines();
  lines[49] = "38";                 // value 21, a foreground code
  lines.erase(lines.begin() + 29);  // value 11 on line 30
  Checked checked = check_file(file_of(lines));
  ASSERT_EQ(checked.findings.size(), 2u) << checked.report;
  const Finding& wrong = checked.findings[1];
  EXPECT_EQ(wrong.value, 21) << checked.report;
  EXPECT_EQ(wrong.line, 49) << checked.report;
  EXPECT_EQ(wrong.problem, "38 is no colour code") << checked.report;
}

TEST(Alignment, LeavesAFileThatFitsAsItStands) {
  Checked checked = check_file(example("QUORVELD.CFG"));
  EXPECT_TRUE(checked.findings.empty()) << checked.report;
  // A single wrong value is a wrong value, not a shift.
  std::vector<std::string> lines = example_lines();
  lines[29] = "38";
  checked = check_file(file_of(lines));
  ASSERT_EQ(checked.findings.size(), 1u) << checked.report;
  EXPECT_EQ(checked.findings[0].kind, FindingKind::kValue);
}

// Where two explanations fit equally well, the one with fewer edits is
// taken, then the one that comes first in the file: a different choice
// would explain each of these files otherwise.
TEST(Alignment, OfExplanationsThatFitAsWellTakesTheOneWithFewerEditsThenTheFirst) {
  std::vector<std::string> values;
  for (const std::string& line : example_lines()) {
    if (!is_comment(line)) {
      values.push_back(line);
    }
  }
  using Edits = std::vector<std::pair<EditKind, int>>;  // kind and value line
  struct Case {
    const char* name;
    std::vector<std::string> values;
    Edits edits;
  };
  std::vector<std::string> trailing = values;
  trailing.insert(trailing.end(), {"", "", "NONE"});
  std::vector<std::string> short_by_one = values;
  short_by_one.insert(short_by_one.begin() + 39, "MAILSTAT.BAK");
  short_by_one.pop_back();
  std::vector<std::string> four_mistakes = values;
  four_mistakes.erase(four_mistakes.begin() + 7);
  four_mistakes.insert(four_mistakes.begin() + 33, four_mistakes[33]);
  four_mistakes.insert(four_mistakes.end(), {" attribute, then colour", ""});
  const Case cases[] = {
      // Lines after the last value are left over, not three lines too many.
      {"two empty lines and NONE after the last value", trailing, {}},
      // As good as a line too many at value 39 with the last line missing;
      // nor are values 40 and 41 swapped, since the line before them is out
      // of its place too.
      {"a path among the last colours, the file a line short", short_by_one, {}},
      // As good as lines 7 and 34 too many, with the two lines after the
      // last value taken as the texts; the comment after the last value is
      // a line too many, as a run would take it as the ANSI bulletin's
      // template.
      {"value 7 deleted, value 34 written twice, a comment without its \";\" and an empty "
       "line after the last value",
       four_mistakes,
       {{EditKind::kMissing, 7}, {EditKind::kExtra, 34}, {EditKind::kExtra, 44}}},
  };
  for (const Case& c : cases) {
    std::vector<AlignedLine> lines;
    for (const std::string& text : c.values) {
      lines.push_back({text});
    }
    Edits found;
    for (const Edit& edit : align_values(lines).edits) {
      found.emplace_back(edit.kind, edit.line);
    }
    EXPECT_EQ(found, c.edits) << c.name;
  }
}

// Title 1 and the log's path deleted: the first missing line may be either
// title, the second any bulletin's path, and their spans meet without
// overlapping.
TEST(Alignment, GivesEachMistakeASpanOfItsOwn) {
  std::vector<std::string> values;
  for (const std::string& line : example_lines()) {
    if (!is_comment(line)) {
      values.push_back(line);
    }
  }
  values.erase(values.begin() + 2);
  values.erase(values.begin());
  std::vector<AlignedLine> lines;
  for (const std::string& text : values) {
    lines.push_back({text});
  }
  std::vector<std::pair<int, int>> spans;
  for (const Edit& edit : align_values(lines).edits) {
    EXPECT_EQ(edit.kind, EditKind::kMissing);
    spans.emplace_back(edit.first_line, edit.last_line);
  }
  EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{0, 1}, {2, 4}}));
}

TEST(Alignment, EveryReportLineFitsEightyColumns) {
  std::vector<std::string> lines = example_lines();
  std::vector<std::string> changed = lines;
  changed.erase(changed.begin() + 29);
  changed[5] = std::string(300, 'T') + " title";
  changed[11] = "C:\\BBS\\TEXT\\" + std::string(100, 'X') + ".ANS";
  for (const std::string& config :
       {file_of(changed), utf16(file_of(lines)), file_of(lines) + "x"}) {
    std::istringstream report(check_file(config).report);
    for (std::string line; std::getline(report, line);) {
      EXPECT_LE(line.size(), 80u) << line;
    }
  }
}

// The file with the first finding's fix followed word for word, where it
// says what to write on which line, or nothing.
std::optional<std::vector<std::string>> follow_fix(const Finding& finding,
                                                   std::vector<std::string> lines) {
  auto line_after = [&finding](std::string_view words) {
    std::size_t at = finding.fix.find(words);
    return at == std::string::npos ? 0 : std::atoi(finding.fix.c_str() + at + words.size());
  };
  auto at = [&lines](int line) -> std::string& {
    return lines[static_cast<std::size_t>(line - 1)];
  };
  const std::string& fix = finding.fix;
  if (finding.kind == FindingKind::kRepeatedLines) {
    lines.erase(lines.begin() + (finding.line - 1), lines.begin() + finding.last_line);
  } else if (finding.kind == FindingKind::kReversedPairs) {
    std::vector<std::size_t> values;
    for (int line = finding.line; line <= finding.last_line; ++line) {
      if (!is_comment(at(line))) {
        values.push_back(static_cast<std::size_t>(line - 1));
      }
    }
    for (std::size_t k = 0; k + 1 < values.size(); k += 2) {
      std::swap(lines[values[k]], lines[values[k + 1]]);
    }
  } else if (fix.starts_with("join lines ")) {
    // "join lines 6 and 7 into one line, "...""
    std::size_t open = fix.find('"');
    at(line_after("join lines ")) = fix.substr(open + 1, fix.rfind('"') - open - 1);
    lines.erase(lines.begin() + (line_after(" and ") - 1));
  } else if (fix.starts_with("move lines ")) {
    // "move lines 17 to 20 to the end of the file", "... just before line 30"
    int first = line_after("move lines ");
    int last = line_after(" to ");
    int before = fix.ends_with("to the end of the file") ? static_cast<int>(lines.size()) + 1
                                                         : line_after("just before line ");
    std::vector<std::string> block(lines.begin() + (first - 1), lines.begin() + last);
    lines.insert(lines.begin() + (before - 1), block.begin(), block.end());
    int shift = before < first ? last - first + 1 : 0;
    lines.erase(lines.begin() + (first - 1 + shift), lines.begin() + (last + shift));
  } else if (fix.starts_with("move \"") ||
             (fix.starts_with("move ") &&
              fix.find(" to a line of its own just after line ") != std::string::npos)) {
    // "move "MAIL.LOG" to a line of its own just after line 9": from the
    // end of that line.
    int line = line_after("just after line ");
    std::size_t open = fix.find('"');
    std::string value =
        open == 5 ? fix.substr(6, fix.find('"', 6) - 6) : fix.substr(5, fix.find(' ', 5) - 5);
    std::string& comment = at(line);
    comment.erase(comment.rfind(value));
    while (!comment.empty() && comment.back() == ' ') {
      comment.pop_back();
    }
    lines.insert(lines.begin() + line, value);
  } else if (fix.starts_with("swap lines ")) {
    // "swap lines 35 to 38 with lines 55 to 58", each block with its comments.
    int first = line_after("swap lines ");
    int last = line_after(" to ");
    int other = line_after(" with lines ");
    for (int k = 0; k <= last - first; ++k) {
      std::swap(at(first + k), at(other + k));
    }
  } else if (fix.starts_with("remove line ")) {
    lines.erase(lines.begin() + (line_after("remove line ") - 1));
  } else if (fix.starts_with("write only the value: ")) {
    at(finding.line) = fix.substr(std::string("write only the value: ").size());
  } else if (fix.starts_with("write NONE")) {
    at(finding.line) = "NONE";
  } else if (fix.starts_with("for an empty title line, leave line ")) {
    at(line_after("leave line ")) = "";
  } else {
    return std::nullopt;
  }
  return lines;
}

// The values a run reads from the file.
Config config_read(const std::vector<std::string>& lines) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", file_of(lines));
  InputReader reader(files);
  EXPECT_TRUE(reader.read_config("QUORVELD.CFG").ok());
  return reader.inputs().config.loaded.config;
}

bool same_values(const Config& a, const Config& b) {
  return a.title1 == b.title1 && a.title2 == b.title2 && a.log_path == b.log_path &&
         a.ansi_path == b.ansi_path && a.ascii_path == b.ascii_path && a.rip_path == b.rip_path &&
         a.colours.values == b.colours.values && a.top_text == b.top_text &&
         a.bottom_text == b.bottom_text;
}

bool only_runs_into_the_templates(const std::vector<std::string>& lines,
                                  const std::vector<std::string>& changed) {
  Config meant = config_read(lines);
  Config read = config_read(changed);
  meant.top_text = read.top_text;
  meant.bottom_text = read.bottom_text;
  return same_values(meant, read) &&
         value_line_indexes(changed).size() > value_line_indexes(lines).size();
}

// The mistake is named in lines `first` to `last`, and its fix, where it can
// be followed word for word, gives the file back as a run reads the
// example.
void expect_mended(const std::string& what, const std::vector<std::string>& changed, int first,
                   int last, const std::vector<std::string>& meant = example_lines()) {
  Checked checked = expect_named(what, changed, first, last);
  if (checked.findings.empty()) {
    return;
  }
  std::optional<std::vector<std::string>> followed = follow_fix(checked.findings.front(), changed);
  ASSERT_TRUE(followed) << what << ": a fix to follow\n" << checked.report;
  EXPECT_TRUE(same_values(config_read(*followed), config_read(meant)))
      << what << ": the fix followed does not give the example back\n"
      << checked.report;
}

TEST(Alignment, FindsEveryBlockOfLinesWrittenTwice) {
  std::vector<std::string> lines = example_lines();
  int count = static_cast<int>(lines.size());
  for (int length = 2; length <= 8; ++length) {
    for (int first = 1; first + length - 1 <= count; ++first) {
      std::vector<std::string> changed = lines;
      changed.insert(changed.begin() + (first - 1 + length), lines.begin() + (first - 1),
                     lines.begin() + (first - 1 + length));
      int values = static_cast<int>(
          std::count_if(lines.begin() + (first - 1), lines.begin() + (first - 1 + length),
                        [](const std::string& line) { return !is_comment(line); }));
      std::string what = "lines " + std::to_string(first) + " to " +
                         std::to_string(first + length - 1) + " written twice";
      if (values == 0) {
        EXPECT_TRUE(check_file(file_of(changed)).findings.empty()) << what;
        continue;
      }
      if (only_runs_into_the_templates(lines, changed)) {
        continue;
      }
      if (same_values(config_read(changed), config_read(lines))) {
        // NONE written twice where NONE follows: a run reads what was meant,
        // and only the line left over is worth a finding.
        EXPECT_LE(check_file(file_of(changed)).findings.size(), 1u) << what;
        continue;
      }
      // The copy, or as many lines before it that the values repeat alike.
      expect_mended(what, changed, first, first + 2 * length - 1);
    }
  }
}

// The attribute and code lines of each of colour pairs `first` to `last`
// swapped.
std::vector<std::string> pairs_code_first(int first, int last) {
  std::vector<std::string> lines = example_lines();
  std::vector<std::size_t> values = value_line_indexes(lines);
  for (int pair = first; pair <= last; ++pair) {
    std::size_t attribute = static_cast<std::size_t>(kFirstColourValue + 2 * pair);
    std::swap(lines[values[attribute]], lines[values[attribute + 1]]);
  }
  return lines;
}

TEST(Alignment, FindsEveryRunOfColourPairsWrittenCodeFirst) {
  std::vector<std::size_t> values = value_line_indexes(example_lines());
  auto line_of = [&values](int pair, int k) {
    return static_cast<int>(values[static_cast<std::size_t>(kFirstColourValue + 2 * pair + k)]) + 1;
  };
  for (int first = 0; first < kColourPairs; ++first) {
    for (int last = first + 1; last < kColourPairs; ++last) {
      std::string what =
          "pairs " + std::to_string(first) + " to " + std::to_string(last) + " code first";
      std::vector<std::string> changed = pairs_code_first(first, last);
      expect_mended(what, changed, line_of(first, 0), line_of(last, 1));
      Checked checked = check_file(file_of(changed));
      ASSERT_FALSE(checked.findings.empty()) << what;
      EXPECT_EQ(checked.findings.front().kind, FindingKind::kReversedPairs) << what << "\n"
                                                                            << checked.report;
      EXPECT_EQ(checked.findings.size(), 1u) << what << "\n" << checked.report;
    }
  }
}

// A title or text goes on to the next line at every blank in it: the first
// finding names that line, and joining the two as it says mends the file.
TEST(Alignment, JoinsEveryTitleOrTextContinuedOnTheNextLine) {
  std::vector<std::string> meant = example_lines();
  std::vector<std::size_t> values = value_line_indexes(meant);
  meant[values[kTopTextValue]] = "Welcome to the Rusty Modem";
  meant[values[kBottomTextValue]] = "Call again soon";
  for (int value : {kTitle1Value, kTitle2Value, kTopTextValue, kBottomTextValue}) {
    std::size_t index = values[static_cast<std::size_t>(value)];
    const std::string& text = meant[index];
    for (std::size_t blank = text.find(' '); blank != std::string::npos;
         blank = text.find(' ', blank + 1)) {
      std::vector<std::string> changed = meant;
      changed[index] = text.substr(0, blank);
      changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(index + 1),
                     text.substr(blank + 1));
      int line = static_cast<int>(index) + 2;
      expect_mended(
          "value " + std::to_string(value) + " continued after \"" + text.substr(0, blank) + "\"",
          changed, line, line, meant);
    }
  }
}

// The two text lines with their comments moved above each colour value's
// comment: one finding names the lines moved, and moving them back as it
// says mends the file. (Above the last colour value alone, the texts leave
// only that value and one of theirs out of place, which their own findings
// tell.)
TEST(Alignment, FindsTheTextsMovedAboveAnyColourValue) {
  const std::vector<std::string> lines = example_lines();
  std::vector<std::size_t> values = value_line_indexes(lines);
  const int texts = static_cast<int>(values[kTopTextValue]);  // the top text's comment, from 1
  const int count = static_cast<int>(lines.size());
  for (int value = kFirstColourValue; value < kTopTextValue - 1; ++value) {
    int before = static_cast<int>(values[static_cast<std::size_t>(value)]);  // its comment
    std::vector<std::string> changed(lines.begin(), lines.begin() + (before - 1));
    changed.insert(changed.end(), lines.begin() + (texts - 1), lines.end());
    changed.insert(changed.end(), lines.begin() + (before - 1), lines.begin() + (texts - 1));
    ASSERT_EQ(static_cast<int>(changed.size()), count);
    std::string what = "the texts moved above value " + std::to_string(value);
    expect_mended(what, changed, before, before + (count - texts));
    Checked checked = check_file(file_of(changed));
    ASSERT_FALSE(checked.findings.empty()) << what;
    EXPECT_EQ(checked.findings.front().kind, FindingKind::kMovedLines) << what << "\n"
                                                                       << checked.report;
  }
}

// Each path or colour value written at the end of its comment, its own
// line gone: the first finding names that comment, and moving the value as
// it says mends the file.
TEST(Alignment, FindsEveryValueWrittenAtTheEndOfItsComment) {
  const std::vector<std::string> lines = example_lines();
  std::vector<std::size_t> values = value_line_indexes(lines);
  for (int value = kLogPathValue; value < kTopTextValue; ++value) {
    std::size_t index = values[static_cast<std::size_t>(value)];
    std::vector<std::string> changed = lines;
    changed[index - 1] += " " + lines[index];
    changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(index));
    int line = static_cast<int>(index);
    expect_mended("value " + std::to_string(value) + " after its comment", changed, line, line);
  }
}

// Each colour pair moved with its comments above another pair's: where it
// changes the colours, one finding names the lines moved, as their comments
// tell, and moving them as it says mends the file.
TEST(Alignment, FindsEveryColourPairMovedWithItsComments) {
  const std::vector<std::string> lines = example_lines();
  std::vector<std::size_t> values = value_line_indexes(lines);
  // The first line of pair k, its attribute's comment, counted from 1.
  auto pair_start = [&values](int pair) {
    return static_cast<int>(values[static_cast<std::size_t>(kFirstColourValue + 2 * pair)]);
  };
  for (int pair = 1; pair < kColourPairs; ++pair) {  // pair 0 has the colours' heading too
    for (int to = 1; to <= kColourPairs; ++to) {
      if (to == pair || to == pair + 1) {
        continue;
      }
      int first = pair_start(pair);
      int before = to < kColourPairs ? pair_start(to) : static_cast<int>(values[kTopTextValue]);
      std::vector<std::string> changed = lines;
      std::vector<std::string> block(changed.begin() + (first - 1), changed.begin() + first + 3);
      changed.insert(changed.begin() + (before - 1), block.begin(), block.end());
      int shift = before < first ? 4 : 0;
      changed.erase(changed.begin() + (first - 1 + shift), changed.begin() + (first + 3 + shift));
      std::string what = "pair " + std::to_string(pair) + " moved above pair " + std::to_string(to);
      if (same_values(config_read(changed), config_read(lines))) {
        EXPECT_TRUE(check_file(file_of(changed)).findings.empty()) << what;
        continue;
      }
      Checked checked = check_file(file_of(changed));
      ASSERT_FALSE(checked.findings.empty()) << what;
      EXPECT_EQ(checked.findings.front().kind, FindingKind::kMovedLines) << what << "\n"
                                                                         << checked.report;
      expect_mended(what, changed, std::min(first, before) - 1, std::max(first, before) + 4);
    }
  }
}

// Two colour pairs apart swapped with their comments: one finding names
// them, and swapping them back as it says mends the file.
TEST(Alignment, FindsColourPairsSwappedWithTheirComments) {
  const std::vector<std::string> lines = example_lines();
  std::vector<std::size_t> values = value_line_indexes(lines);
  auto pair_start = [&values](int pair) {
    return static_cast<int>(values[static_cast<std::size_t>(kFirstColourValue + 2 * pair)]);
  };
  for (int pair = 1; pair < kColourPairs; ++pair) {
    for (int other = pair + 2; other < kColourPairs; ++other) {
      std::vector<std::string> changed = lines;
      for (int k = 0; k < 4; ++k) {
        std::swap(changed[static_cast<std::size_t>(pair_start(pair) - 1 + k)],
                  changed[static_cast<std::size_t>(pair_start(other) - 1 + k)]);
      }
      std::string what = "pairs " + std::to_string(pair) + " and " + std::to_string(other);
      if (same_values(config_read(changed), config_read(lines))) {
        EXPECT_TRUE(check_file(file_of(changed)).findings.empty()) << what;
        continue;
      }
      expect_mended(what, changed, pair_start(pair) - 1, pair_start(other) + 3);
      Checked checked = check_file(file_of(changed));
      ASSERT_FALSE(checked.findings.empty()) << what;
      EXPECT_EQ(checked.findings.front().kind, FindingKind::kMovedLines) << what << "\n"
                                                                         << checked.report;
    }
  }
}

// Each value replaced by what a sysop may write to switch it off or to name
// it: the first finding, if any, is at its line, the check fails exactly
// where a run would, and a fix that can be followed mends the file.
TEST(Alignment, NamesEveryValueReplacedByNoneADeviceOrASetting) {
  const std::vector<std::string> lines = example_lines();
  const char* devices[] = {"NUL", "CON", "PRN", "AUX", "COM1", "LPT1"};
  std::vector<std::size_t> values = value_line_indexes(lines);
  for (std::size_t value = 0; value < values.size(); ++value) {
    const std::string& original = lines[values[value]];
    ValueKind kind = kConfigPositions[value].kind;
    bool off_switch =
        value != kLogPathValue && (kind == ValueKind::kPath || kind == ValueKind::kText);
    struct Replacement {
      std::string text;
      bool as_meant;  // a run does what the sysop means by it: no finding
    };
    const Replacement replacements[] = {
        // NONE switches a bulletin or a text off.
        {"NONE", off_switch},
        // A device's name is a title like any other.
        {devices[value % std::size(devices)], kind == ValueKind::kTitle},
        {"VALUE" + std::to_string(value) + " = " + original, false},
    };
    for (const auto& [replacement, as_meant] : replacements) {
      if (replacement == original) {
        continue;
      }
      std::vector<std::string> changed = lines;
      changed[values[value]] = replacement;
      int line = static_cast<int>(values[value]) + 1;
      std::string what = "line " + std::to_string(line) + " = " + replacement;
      MemoryFileSystem files;
      files.add_file("QUORVELD.CFG", file_of(changed));
      files.add_file("MAIL.LOG", example("MAIL.LOG"));
      ScreenModel screen;
      int run_code = run(screen, files, {}, [](std::string_view) {});
      Checked checked = check_file(file_of(changed));
      EXPECT_EQ(check_exit_code(checked.findings) == 2, run_code != 0)
          << what << ": the run ends with " << run_code << "\n"
          << checked.report;
      if (as_meant) {
        EXPECT_TRUE(checked.findings.empty()) << what << "\n" << checked.report;
        continue;
      }
      ASSERT_FALSE(checked.findings.empty()) << what << "\n" << checked.report;
      EXPECT_EQ(checked.findings.front().line, line) << what << "\n" << checked.report;
      EXPECT_LE(checked.findings.size(), 4u) << what << "\n" << checked.report;
      std::optional<std::vector<std::string>> followed =
          follow_fix(checked.findings.front(), changed);
      if (followed) {
        EXPECT_TRUE(check_file(file_of(*followed)).findings.empty())
            << what << ": the fix followed leaves findings\n"
            << checked.report;
      }
    }
  }
}

}  // namespace
}  // namespace quorveld
