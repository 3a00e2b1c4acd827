// --days, --json and the options as a sysop and a nightly job give them to
// the real program: on the bundled example (whose JSON is the manual's
// example), in any order, with mistakes on the command line, and for a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "input/totals.h"
#include "support/documented.h"
#include "support/example.h"
#include "support/json.h"
#include "support/program.h"
#include "support/system.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only
using Names = std::vector<std::string>;

// Compared with folder.names() as a vector, so the order counts as well as the names. A folder
// that still holds just these two shows that a command wrote no bulletin and left no file of its
// own behind.
const Names kExampleFiles = {"MAIL.LOG", "QUORVELD.CFG"};

// The example of the manual's JSON section, as roff's escapes stand for it.
std::string manual_json_example() {
  // A manual that cannot be opened yields no lines, so the example comes back empty and the
  // comparison with the program's output fails instead of passing unseen.
  std::ifstream manual(QUORVELD_MANUAL);
  std::string example;
  bool section = false;
  bool inside = false;
  for (std::string line; std::getline(manual, line);) {
    // Once set, section stays set: the blocks before the JSON heading are passed over, and the
    // first .EE after it ends the search.
    section = section || line == ".SH JSON";
    if (section && line == ".EE") {
      break;
    }
    if (inside) {
      // The order of the two escapes matters. A manual line with \e- stands for a backslash and a
      // hyphen; were \e replaced first, the result \- would be taken for the other escape and lose
      // its backslash.
      for (const auto& [escape, meant] : {std::pair{"\\-", "-"}, std::pair{"\\e", "\\"}}) {
        // The search goes on one character after the replacement, which is itself one character
        // long, so what was just put in is not read again: \ee becomes \e and stays so.
        for (std::size_t at = line.find(escape); at != std::string::npos;
             at = line.find(escape, at + 1)) {
          line.replace(at, 2, meant);
        }
      }
      example += line + "\n";
    }
    // Set after the line was handled, so that the .EX line itself does not become part of the
    // example.
    inside = inside || (section && line == ".EX");
  }
  return example;
}

// The example of docs/days.md: the block after "On the bundled example:".
std::string documented_table() {
  return documented_block(std::string(QUORVELD_DOCS) + "/days.md", "On the bundled example:");
}

// The number on each total's row of an ASCII bulletin, by the total's name.
std::map<std::string, std::int64_t> bulletin_totals(const std::string& ascii) {
  // The keys are the names the JSON uses for the totals, so a bulletin's number can be looked up
  // in the JSON by the same key.
  std::map<std::string, std::int64_t> totals;
  for (const TotalKind& total : kTotals) {
    std::size_t label = ascii.find(std::string(total.label) + " ");
    // The number has to touch the place where the label is found. The search back starts at the
    // character before it and stops at the nearest space, so what lies between is the number's
    // digits. With a space right before the label that text would be empty and stoll would throw.
    std::size_t start = ascii.rfind(' ', label - 1) + 1;
    totals[std::string(total.name)] = std::stoll(ascii.substr(start, label - start));
  }
  return totals;
}

// The order of the steps matters because they share one folder. The commands that only show
// something come first, then the check that the folder is unchanged, and only then the run, which
// writes the bulletins the JSON is compared with.
TEST(DaysProgram, ShowsTheBundledExampleAndWritesNothing) {
  ScratchFolder folder;
  copy_example(folder);
  ProgramResult table = run_program(folder, {"--days"});
  EXPECT_EQ(table.exit_code, 0) << table.errors;
  EXPECT_EQ(table.errors, "");
  // The Total row can be checked by hand: 142 + 97 + 0 + 215 = 454 inbound and 61 + 42 + 12 + 83 =
  // 198 outbound. Each row adds up across too: on 21Dec26, 131 echomail, 4 netmail and 7 dumped
  // make the 142 inbound.
  EXPECT_EQ(table.output,
            "The 4 days in MAIL.LOG\n"
            "\n"
            "                Messages      Echomail      Netmail\n"
            "Date    Runs     in    out     in    out     in    out dumped First    Last\n"
            "21Dec26    1    142     61    131     58      4      3      7 03:15:02 03:15:17\n"
            "22Dec26    1     97     42     90     41      2      1      5 03:14:58 03:15:13\n"
            "23Dec26    1      0     12      0     12      0      0      0 03:15:07 03:15:22\n"
            "24Dec26    1    215     83    203     77      9      6      3 03:15:01 03:15:16\n"
            "------- ---- ------ ------ ------ ------ ------ ------ ------\n"
            "Total      4    454    198    424    188     15     10     15\n"
            "From 21Dec26 at 03:15:02 to 24Dec26 at 03:15:16\n");
  // With the literal above holding, a failure here means that the documentation has to follow the
  // program, not the other way round.
  EXPECT_EQ(table.output, documented_table()) << "docs/days.md shows another table";
  ProgramResult example = run_program(folder, {"--json=1"});
  EXPECT_EQ(example.exit_code, 0) << example.errors;
  EXPECT_EQ(example.output, manual_json_example()) << "the manual's example is not what it prints";
  EXPECT_EQ(folder.names(), kExampleFiles);

  // The JSON's totals are the bulletins' of a run.
  ProgramResult json = run_program(folder, {"--json"});
  std::optional<Json> read = parse_json(json.output);
  // Has to be an ASSERT: going on with an empty optional would dereference nothing in the loop
  // below.
  ASSERT_TRUE(read) << json.output;
  ASSERT_EQ(run_program(folder, {"QUORVELD.CFG"}).exit_code, 0);
  for (const auto& [name, count] : bulletin_totals(folder.get("MAILSTAT.ASC"))) {
    EXPECT_EQ((*read)["totals"][name].number, count) << name;
  }
  // Four days are fewer than --json shows by default, so all of them are listed and the totals
  // compared above cover the whole log.
  EXPECT_EQ((*read)["days"].items.size(), 4u);
}

// Each command line of a row does what its first one does: the options
// before or after the command and the configuration, "--opt=VALUE" or
// "--opt VALUE", a date written out or counted back from today (the
// example's last day here: 1d is that day alone, 2d the day before too).
TEST(DaysProgram, OptionsComeInAnyOrderAndEitherSpelling) {
  // The first line of a row is the measure for the others. The text in shows guards against all of
  // them agreeing on the same wrong output, such as a table that ignores the dates.
  struct Row {
    std::vector<Names> lines;
    std::string shows;  // what the first one's output holds
  };
  // With today fixed at 24 December, 2d and yesterday both mean the 23rd, and 3d the 22nd. A
  // number at or above the days in the log changes nothing, so --days=100 and --days=366 match
  // plain --days on four days, and --json=31 only spells out the default. The example's days,
  // Monday 21 to Thursday 24 December 2026, all lie in ISO week 2026-W52.
  const Row rows[] = {
      {{{"--json", "--since", "2026-12-23", "QUORVELD.CFG"},
        {"--since", "23Dec26", "--json", "QUORVELD.CFG"},
        {"QUORVELD.CFG", "--json", "--since=2d"},
        {"--since=yesterday", "QUORVELD.CFG", "--json=31", "--quiet"}},
       "\"since\": \"2026-12-23\""},
      {{{"--days", "--since", "2026-12-24"},
        {"--days", "--since", "today"},
        {"--since", "1d", "--days"}},
       "The 1 day in MAIL.LOG from 2026-12-24 on\n"},
      {{{"--days", "--until", "2026-12-22"},
        {"--until=22Dec26", "--days"},
        {"--until", "3d", "--days"}},
       "The 2 days in MAIL.LOG up to 2026-12-22\n"},
      {{{"--days"},
        {"QUORVELD.CFG", "--days"},
        {"--days", "--quiet"},
        {"--days=100"},
        {"--days=366", "--", "QUORVELD.CFG"}},
       "The 4 days in MAIL.LOG\n"},
      {{{"--json=7", "--by", "week"}, {"--by=week", "--json=7"}}, "\"week\": \"2026-W52\""},
      {{{"--days", "--by", "month"}, {"QUORVELD.CFG", "--by=month", "--days"}},
       "\n2026-12    4    454"},
      {{{"--check", "--since", "2026-12-23"},
        {"--since", "23Dec26", "--check"},
        {"QUORVELD.CFG", "--check", "--since=2d"}},
       "  Of the dates given: the 2 runs from 2026-12-23 on\n"},
  };
  for (const Row& row : rows) {
    // One folder serves all lines of a row, which works because none of these commands writes; the
    // check of the names after the loop covers them together.
    ScratchFolder folder;
    copy_example(folder);
    // The third argument fixes what the program takes for today. Without it the counted dates
    // would move with the day the test is run on.
    ProgramResult first = run_program(folder, row.lines[0], kOnTheExamplesLastDay);
    const std::string what = row.lines[0][0] + " ...";
    EXPECT_NE(first.output.find(row.shows), std::string::npos) << what << "\n" << first.output;
    for (const Names& line : row.lines) {
      ProgramResult result = run_program(folder, line, kOnTheExamplesLastDay);
      // The exit code is compared with the first line's and not with 0, so a row needs no code of
      // its own; standard error, by contrast, has to be empty for every line.
      EXPECT_EQ(result.exit_code, first.exit_code) << what << " as " << line[0] << " ...";
      EXPECT_EQ(result.errors, "") << what << " as " << line[0] << " ...";
      EXPECT_EQ(result.output, first.output) << what << " as " << line[0] << " ...";
    }
    EXPECT_EQ(folder.names(), kExampleFiles) << what;
  }
}

// A log whose dates go back (a clock set back, an old log appended): a
// date counted back from today keeps what that date written out keeps.
TEST(DaysProgram, ADateCountedBackIsTheDateWrittenOutWhateverTheLogsOrder) {
  // Four runs of 5 inbound messages each, in the log's order 1 January, 2 January, 31 December, 2
  // January. From 1 January on, three of them count.
  std::string log;
  for (const char* date : {"01Jan27", "02Jan27", "31Dec26", "02Jan27"}) {
    log += "+ 03:15:02  Begin Alexi/Mail 2.10, " + std::string(date) + "\r\n" +
           "  03:15:11  Total inbound messages processed: 5\r\n" +
           "+ 03:15:17  Exiting with errorlevel 0\r\n";
  }
  ScratchFolder folder;
  copy_example(folder);
  // Put after copy_example so that this log takes the place of the example's while the example's
  // configuration stays.
  folder.put("MAIL.LOG", log);
  const char* kOnTheSecond = "SOURCE_DATE_EPOCH=1798891200";  // 2 January 2027, noon UTC
  ProgramResult written = run_program(folder, {"--json=2", "--since", "2027-01-01"});
  // With today the 2nd, 2d reaches back to 1 January, the very date written out in the command
  // above.
  ProgramResult counted = run_program(folder, {"--json=2", "--since", "2d"}, kOnTheSecond);
  // Equal outputs alone would also pass if both commands went wrong in the same way, so the checks
  // below pin the numbers as well.
  EXPECT_EQ(counted.output, written.output);
  std::optional<Json> json = parse_json(counted.output);
  ASSERT_TRUE(json) << counted.output;
  // The 31 December run is left out, yet the two nights of 2 January on either side of it are not
  // joined. That makes three days: --json=2 lists two, one is earlier, and 3 × 5 gives the 15
  // inbound.
  EXPECT_EQ((*json)["days"].items.size(), 2u);
  EXPECT_EQ((*json)["earlier"]["days"].number, 1);
  EXPECT_EQ((*json)["totals"]["inbound"].number, 15);
}

// Without SOURCE_DATE_EPOCH, today is the system clock's date.
TEST(DaysProgram, DatesCountFromTheSystemsClock) {
  std::string why_not;
  // An empty answer means that the clock cannot be set on this system. The test is then skipped
  // with the reason, since a result under the real date would say nothing.
  if (clock_set_to("2026-12-24", &why_not).empty()) {
    GTEST_SKIP() << why_not;
  }
  ScratchFolder folder;
  copy_example(folder);
  std::optional<Json> today = parse_json(
      run_program(folder, {"--json", "--since", "today"}, clock_set_to("2026-12-24", &why_not))
          .output);
  ASSERT_TRUE(today);
  // The JSON gives the date that was worked out, not the word from the command line.
  EXPECT_EQ((*today)["since"].text, "2026-12-24");
  EXPECT_EQ((*today)["days"].items.size(), 1u);
  std::optional<Json> week = parse_json(
      run_program(folder, {"--json", "--since=7d"}, clock_set_to("2027-01-01", &why_not)).output);
  ASSERT_TRUE(week);
  // 7d is today and the 6 days before, so from 1 January 2027 it reaches back over the year's end
  // to 26 December. The example's last run is of the 24th, which leaves an empty list and zero
  // totals in JSON that still parses.
  EXPECT_EQ((*week)["since"].text, "2026-12-26");
  EXPECT_EQ((*week)["days"].items.size(), 0u);
  EXPECT_EQ((*week)["totals"]["inbound"].number, 0);
}

// Without N, --days shows 14 days and --json 31.
TEST(DaysProgram, ShowsFourteenOrThirtyOneDaysWithoutANumber) {
  std::string log;
  // Nights 1 to 31 are those of January, and 32 to 40 become 1 to 9 February. Forty is more than
  // either default, so both commands have to leave some out.
  for (int night = 1; night <= 40; ++night) {
    char date[8];
    // The text fills seven of the eight places and the end mark the last. For night 32 it is
    // 01Jan27, of which only the 01 is used below, with Feb set after it.
    std::snprintf(date, sizeof date, "%02dJan27", night <= 31 ? night : night - 31);
    std::string month = night <= 31 ? "" : "Feb";
    std::string field = std::string(date, 2) + (month.empty() ? "Jan" : month) + "27";
    // A begin line is enough for a day to be counted; these runs have neither totals nor an exit
    // line.
    log += "+ 03:15:02  Begin Alexi/Mail 2.10, " + field + "\r\n";
  }
  ScratchFolder folder;
  copy_example(folder);
  folder.put("MAIL.LOG", log);
  ProgramResult table = run_program(folder, {"--days"});
  EXPECT_TRUE(table.output.starts_with("The last 14 of 40 days in MAIL.LOG\n")) << table.output;
  std::optional<Json> json = parse_json(run_program(folder, {"--json"}).output);
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["days"].items.size(), 31u);
  // 40 days less the 31 listed.
  EXPECT_EQ((*json)["earlier"]["days"].number, 9);
}

// A wrong command line is refused before anything is opened: one line that
// says what is wrong, then the usage, exit code 2, and no file touched.
TEST(DaysProgram, CommandLineMistakesEndWithTheUsage) {
  // The error is the text between the program's name and the line end, compared to the letter, so
  // a change of wording in the program has to be made here too.
  struct Case {
    Names arguments;
    const char* error;
    bool no_date = false;  // the error goes on with kNoDate
  };
  // The common tail of the date errors. It begins with the colon, so those rows hold only the
  // option and its value.
  const char* const kNoDate =
      ": give a date as the log writes it (21Dec26), as 2026-12-21, today, yesterday, or a "
      "number of days up to 366 (7d: today and the 6 days before)";
  // A value that cannot be used is quoted the way it was typed: --since=23Dec2026 keeps its equals
  // sign and --since 32Dec26 its space. The errors about clashes use one spelling whatever was
  // typed, so -o MAIL.LOG is reported as --output MAIL.LOG.
  const Case cases[] = {
      {{"--days=0"}, "--days=0: give a number of days from 1 to 366"},
      {{"--json=367"}, "--json=367: give a number of days from 1 to 366"},
      {{"--days=seven"}, "--days=seven: give a number of days from 1 to 366"},
      {{"--days", "7"}, "7: give the number of days as --days=7 (a configuration named 7 as ./7)"},
      {{"--json", "--days"}, "--json and --days: give one command at a time"},
      {{"--days", "QUORVELD.CFG", "--days=3"}, "--days: given twice"},
      {{"--check=x"}, "--check=x: --check takes no value"},
      {{"--quiet=yes"}, "--quiet=yes: --quiet takes no value"},
      {{"--preview"}, "--preview: give the folder to draw into"},
      {{"--days", "--since"}, "--since: give the date to count from"},
      {{"--json", "--bogus"}, "--bogus: no such option"},
      {{"--check", "--quiet"}, "--quiet: --check does not take it (a run, --days and --json do)"},
      {{"--by", "week"}, "--by week: a run does not take it (--days and --json do)"},
      {{"--check", "-o", "x.json"}, "-o x.json: --check does not take it (--days and --json do)"},
      {{"--days", "--by", "year"}, "--by year: give week or month"},
      {{"--days", "--by"}, "--by: give week or month"},
      {{"--since", "1d", "--since=2d"}, "--since: given twice"},
      {{"--since", "32Dec26"}, "--since 32Dec26", true},
      {{"--since=23Dec2026"}, "--since=23Dec2026", true},
      {{"--check", "--until", "1w"}, "--until 1w", true},
      {{"--quiet", "--since", "-7d"}, "--since -7d", true},
      {{"--days", "--until", "2026-12-01", "--since", "2026-12-18"},
       "--until 2026-12-01 is before --since 2026-12-18: give the first date to --since and the "
       "last to --until"},
      {{"--json", "--output"}, "--output: give the file to write"},
      {{"--json", "--output="}, "--output=: give the file to write"},
      {{"--json", "-o", "-x"}, "-o -x: give the file to write (a name that begins with - as ./-x)"},
      {{"--json", "--output", "QUORVELD.CFG"},
       "--output QUORVELD.CFG: it is the configuration file QUORVELD.CFG"},
      {{"--days", "-o", "MAIL.LOG"}, "--output MAIL.LOG: it is the log MAIL.LOG"},
      {{"--json", "--output=./MAILSTAT.RIP"},
       "--output ./MAILSTAT.RIP: it is the same file as the bulletin MAILSTAT.RIP"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    copy_example(folder);
    // The bulletin is there beforehand with a text of its own, so that the --output=./MAILSTAT.RIP
    // row has something to overwrite and any write would show in its contents.
    folder.put("MAILSTAT.RIP", "last night's");
    ProgramResult result = run_program(folder, c.arguments);
    std::string error = std::string(c.error) + (c.no_date ? kNoDate : "");
    EXPECT_EQ(result.exit_code, 2) << error;
    EXPECT_EQ(result.output, "") << error;
    // The line end right after the error proves that the error is a single line with the usage
    // directly below. The rest of the usage is left open, so new options do not break this test.
    EXPECT_TRUE(result.errors.starts_with(
        "quorveld: " + error +
        "\nUsage: quorveld [--quiet] [--since DATE] [--until DATE] [CONFIG]\n"))
        << result.errors;
    EXPECT_EQ(folder.names(), (Names{"MAIL.LOG", "MAILSTAT.RIP", "QUORVELD.CFG"})) << error;
    EXPECT_EQ(folder.get("MAILSTAT.RIP"), "last night's") << error;
  }
}

// Both halves use one folder: first a run that succeeds, then one whose log has been taken away. A
// failed run ends with 1, unlike the 2 of a wrong command line.
TEST(DaysProgram, AQuietRunSaysOnlyWhyItFailed) {
  ScratchFolder folder;
  copy_example(folder);
  ProgramResult quiet = run_program(folder, {"--quiet", "QUORVELD.CFG"});
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.output, "");
  EXPECT_EQ(quiet.errors, "");
  // Shows that the run was silent because of --quiet and not because it did nothing.
  EXPECT_TRUE(folder.exists("MAILSTAT.ASC"));

  std::filesystem::remove(folder.path("MAIL.LOG"));
  ProgramResult failed = run_program(folder, {"QUORVELD.CFG", "--quiet"});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(failed.output, "");
  // One line, in the system's words.
  EXPECT_TRUE(failed.errors.starts_with("quorveld: MAIL.LOG: cannot open for reading: "))
      << failed.errors;
  // Exactly one line end: the usage does not follow a failure of the run itself.
  EXPECT_EQ(std::count(failed.errors.begin(), failed.errors.end(), '\n'), 1) << failed.errors;
}

// The bulletins count the runs of the dates given, and their period row is
// those runs'; a date counted back from today is that date written out.
TEST(DaysProgram, ARunOfDatesCountsTheirRuns) {
  ScratchFolder folder;
  copy_example(folder);
  ProgramResult result = run_program(folder, {"--since", "23Dec26"});
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  // Kept as the measure for the runs below, each of which writes MAILSTAT.ASC anew.
  std::string ascii = folder.get("MAILSTAT.ASC");
  EXPECT_NE(ascii.find("From 23Dec26 at 03:15:07 to 24Dec26 at 03:15:16"), std::string::npos)
      << ascii;
  std::map<std::string, std::int64_t> totals = bulletin_totals(ascii);
  // The 23rd and 24th together: 0 + 215 inbound, 12 + 83 = 95 outbound.
  EXPECT_EQ(totals["inbound"], 215);
  EXPECT_EQ(totals["outbound"], 95);
  // The second line also sets --until today. Today is the log's last day, so that bound cuts
  // nothing off and the bulletin has to stay the same to the letter.
  for (const Names& same : {Names{"--since", "2d", "QUORVELD.CFG"},
                            Names{"QUORVELD.CFG", "--since=yesterday", "--until", "today"}}) {
    ASSERT_EQ(run_program(folder, same, kOnTheExamplesLastDay).exit_code, 0) << same[1];
    EXPECT_EQ(folder.get("MAILSTAT.ASC"), ascii) << same[1];
  }
  ASSERT_EQ(run_program(folder, {"--until=22Dec26", "--quiet"}).exit_code, 0);
  std::string until = folder.get("MAILSTAT.ASC");
  EXPECT_NE(until.find("From 21Dec26 at 03:15:02 to 22Dec26 at 03:15:13"), std::string::npos)
      << until;
  // The other two days: 142 + 97. With the 215 above this makes the 454 of the whole log.
  EXPECT_EQ(bulletin_totals(until)["inbound"], 239);
}

}  // namespace
}  // namespace quorveld
