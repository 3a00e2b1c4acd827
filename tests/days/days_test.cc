// --days and --json on a log of known days: the table as a whole, the JSON
// read back, both adding up to the bulletins' totals; what --since keeps;
// weeks and months; the texts of a configuration in code page 437; the
// failures a run's reading meets; the file --output writes.
#include "days/days_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "input/log_days.h"
#include "support/config_file.h"
#include "support/json.h"
#include "support/lines.h"
#include "testing/memory_file_system.h"
#include "testing/test_logs.h"

namespace quorveld {
namespace {

using testing_support::config_file;
using testing_support::Json;
using testing_support::kKnownDaysLog;
using testing_support::parse_json;

// What one call of show_days gave back, together with what it reported on the way. The reports are
// joined without anything between them, so the expected texts carry their own line ends.
struct Shown {
  DaysOutcome outcome;
  std::string errors;
};

// For tests that arrange the files themselves or look at them afterwards; show, below, makes a
// file system of its own that is gone when it returns.
Shown show_on(MemoryFileSystem& files, const DaysRequest& request) {
  Shown shown;
  shown.outcome = show_days(files, request, [&](std::string_view line) { shown.errors += line; });
  return shown;
}

// An empty log means that there is no log file at all, not a file without lines. Otherwise the log
// is stored under the path the configuration gives, or as MAIL.LOG where values does not set one,
// so a test that renames the log need not add the file itself.
Shown show(const std::string& log, DaysRequest request,
           const std::map<int, std::string>& values = {}) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", config_file(values));
  if (!log.empty()) {
    files.add_file(values.contains(kLogPathValue) ? values.at(kLogPathValue) : "MAIL.LOG", log);
  }
  return show_on(files, request);
}

// The last value is the output file, none here, so the table comes back in the outcome.
DaysRequest table(std::size_t days = kTableDays, DateRange dates = {},
                  DayGrouping group = DayGrouping::kDay) {
  return DaysRequest{DaysForm::kTable, days, {}, dates, group, std::nullopt};
}

// Tests of --output take this request and fill in its output afterwards.
DaysRequest json(std::size_t days = kJsonDays, DateRange dates = {},
                 DayGrouping group = DayGrouping::kDay) {
  return DaysRequest{DaysForm::kJson, days, {}, dates, group, std::nullopt};
}

// Sets only the first date; without a last one, the runs up to the end of the log are kept.
DateRange since(const char* date) {
  return DateRange{read_iso_date(date), std::nullopt};
}

// The known log holds the odd cases at once: counts before the first begin line, a run without an
// exit line, a date that reads as none and dates that go back.
TEST(DaysTable, ShowsEachDayThenTheBulletinsTotals) {
  Shown shown = show(kKnownDaysLog, table());
  EXPECT_EQ(shown.outcome.exit_code, 0);
  EXPECT_EQ(shown.errors, "");
  // Rows follow the log's order and a date that returns later gets a new row, so 22Dec26 appears
  // twice. The Before row is not one of the 5 days, but its counts are in the totals: 3 + 20 = 23
  // echomail in. The period ends with the log's last run, on 22Dec26, although 24Dec26 is the
  // later date.
  EXPECT_EQ(shown.outcome.output,
            "The 5 days in MAIL.LOG\n"
            "\n"
            "                Messages      Echomail      Netmail\n"
            "Date    Runs     in    out     in    out     in    out dumped First    Last\n"
            "Before     -      0      0      3      0      0      0      0\n"
            "21Dec26    3    142      0      0      5      0      4      1 03:15:02 18:00:04\n"
            "22Dec26    1      0     61      0      0      9      0      0 03:15:01 03:15:01!\n"
            "Xmas 26    1      0      0     20      0      0      0      0 03:15:07 03:15:22\n"
            "24Dec26    1      0      0      0      0      0      0      0 03:15:03 03:15:04\n"
            "22Dec26    1      7      0      0      0      0      0      0 03:15:05 03:15:09\n"
            "------- ---- ------ ------ ------ ------ ------ ------ ------\n"
            "Total      7    149     61     23      5      9      4      1\n"
            "From 21Dec26 at 03:15:02 to 22Dec26 at 03:15:09\n"
            "\n"
            "Before: counted before the log's first begin line.\n"
            "!: its last run has no exit line: the mail processor stopped during it, or\n"
            "   is running now.\n");
}

TEST(DaysTable, AddsUpTheDaysBeforeThoseShownAndSinceKeepsItsRuns) {
  // A date limit drops what has no readable date: the Before row and the Xmas 26 run, and with
  // them all 23 imported echomail. Four days remain; two are shown, and Earlier adds up 21Dec26
  // with 3 runs and 22Dec26 with 1. The note on the exclamation mark is gone too, since the day
  // that carries it is no longer a row.
  Shown shown = show(kKnownDaysLog, table(2, since("2026-12-21")));
  EXPECT_EQ(shown.outcome.output,
            "The last 2 of 4 days in MAIL.LOG from 2026-12-21 on\n"
            "\n"
            "                Messages      Echomail      Netmail\n"
            "Date    Runs     in    out     in    out     in    out dumped First    Last\n"
            "Earlier    4    142     61      0      5      9      4      1\n"
            "24Dec26    1      0      0      0      0      0      0      0 03:15:03 03:15:04\n"
            "22Dec26    1      7      0      0      0      0      0      0 03:15:05 03:15:09\n"
            "------- ---- ------ ------ ------ ------ ------ ------ ------\n"
            "Total      6    149     61      0      5      9      4      1\n"
            "From 21Dec26 at 03:15:02 to 22Dec26 at 03:15:09\n"
            "\n"
            "Earlier: the 2 days before those shown.\n");
  // Where it keeps no run, the period row says there is nothing to count.
  Shown none = show(kKnownDaysLog, table(kTableDays, since("2027-01-01")));
  // Finding nothing to count is no failure, so a nightly job does not stop over it.
  EXPECT_EQ(none.outcome.exit_code, 0);
  EXPECT_EQ(none.outcome.output,
            "No day in MAIL.LOG from 2027-01-01 on\n"
            "\n"
            "                Messages      Echomail      Netmail\n"
            "Date    Runs     in    out     in    out     in    out dumped First    Last\n"
            "------- ---- ------ ------ ------ ------ ------ ------ ------\n"
            "Total      0      0      0      0      0      0      0      0\n"
            "Nothing to count: no run of the log is of 2027-01-01 or later.\n");
}

// A log of `nights` nights of January 2027, each with `runs` runs that
// count `count` of every total; the last run of all has no exit line.
std::string nights_of(int nights, int runs, std::int64_t count) {
  std::string log;
  for (int night = 1; night <= nights; ++night) {
    // Pads to two digits, so night 9 is 09Jan27. The month is fixed, so nights must not go beyond
    // 31.
    std::string date = (night < 10 ? "0" : "") + std::to_string(night) + "Jan27";
    for (int run = 0; run < runs; ++run) {
      log += "+ 03:15:02  Begin Alexi/Mail 2.10, " + date + "\r\n";
      for (const TotalKind& total : kTotals) {
        log += "  03:15:11 " + std::string(total.keyword) + std::to_string(count) + "\r\n";
      }
      // Left out for one run only, the last of the last night, so a table made from this log has
      // one marked day, its last.
      if (night < nights || run + 1 < runs) {
        log += "+ 03:15:17  Exiting with errorlevel 0\r\n";
      }
    }
  }
  return log;
}

// Counts of six digits, the totals' too, a day of 1,111 runs and the mark
// of a run without an exit line: every line fits 80 columns, the widest
// exactly.
TEST(DaysTable, FitsEightyColumnsWithCountsOfSixDigits) {
  // 9 nights of 1,111 runs are 9,999 runs, and at 100 each the totals come to 999,900: the most
  // runs that fit four digits, and totals that just stay within six.
  Shown shown = show(nights_of(9, 1111, 100), table());
  ASSERT_EQ(shown.outcome.exit_code, 0);
  // Makes sure that the counts really grew this large before any width is measured; a table of
  // zeros would fit as well.
  ASSERT_NE(shown.outcome.output.find("Total   9999 999900"), std::string::npos)
      << shown.outcome.output;
  std::size_t widest = 0;
  for (const std::string& line : testing_support::lines_of(shown.outcome.output)) {
    EXPECT_LE(line.size(), 80u) << line;
    widest = std::max(widest, line.size());
  }
  // The widest line is the marked day's: 7 for the date, 5 for the runs, 7 columns of 7, two times
  // of 9 and the mark make 7 + 5 + 49 + 18 + 1 = 80. One more character in any column would break
  // the limit.
  EXPECT_EQ(widest, 80u) << shown.outcome.output;
}

// A column is as wide as its widest number, the Total row's included.
TEST(DaysTable, WidensAColumnForTheTotals) {
  // Each night's 600,000 has six digits, but two nights make 1,200,000, which has seven. The day
  // rows, the headings and the rule have to widen along with the Total row, even beyond 80
  // columns.
  Shown shown = show(nights_of(2, 1, 600000), table());
  // The marked night ends at 03:15:02, the time of its begin line, although its total lines are
  // stamped 03:15:11: without an exit line, those later stamps do not count as the end of the run.
  EXPECT_EQ(
      shown.outcome.output,
      "The 2 days in MAIL.LOG\n"
      "\n"
      "                 Messages        Echomail        Netmail\n"
      "Date    Runs      in     out      in     out      in     out  dumped First    Last\n"
      "01Jan27    1  600000  600000  600000  600000  600000  600000  600000 03:15:02 03:15:17\n"
      "02Jan27    1  600000  600000  600000  600000  600000  600000  600000 03:15:02 03:15:02!\n"
      "------- ---- ------- ------- ------- ------- ------- ------- -------\n"
      "Total      2 1200000 1200000 1200000 1200000 1200000 1200000 1200000\n"
      "From 01Jan27 at 03:15:02 to 02Jan27 at 03:15:02\n"
      "\n"
      "!: its last run has no exit line: the mail processor stopped during it, or\n"
      "   is running now.\n");
}

// A row for each week (or month), without the times of a day's runs.
TEST(DaysTable, ShowsWeeksOrMonthsInPlaceOfDays) {
  // 1 January 2027 is a Friday, so the first three nights still belong to ISO week 2026-W53 and
  // become the Earlier row. The 4th to the 10th fill 2027-W01 with 7 runs, and the 11th and 12th
  // give 2027-W02 its 2. The last run has no exit line here either, but without the time columns
  // there is no mark and no note.
  Shown weeks = show(nights_of(12, 1, 1), table(2, {}, DayGrouping::kWeek));
  EXPECT_EQ(weeks.outcome.output,
            "The last 2 of 3 weeks in MAIL.LOG\n"
            "\n"
            "                 Messages      Echomail      Netmail\n"
            "Week     Runs     in    out     in    out     in    out dumped\n"
            "Earlier     3      3      3      3      3      3      3      3\n"
            "2027-W01    7      7      7      7      7      7      7      7\n"
            "2027-W02    2      2      2      2      2      2      2      2\n"
            "-------- ---- ------ ------ ------ ------ ------ ------ ------\n"
            "Total      12     12     12     12     12     12     12     12\n"
            "From 01Jan27 at 03:15:02 to 12Jan27 at 03:15:02\n"
            "\n"
            "Earlier: the 1 week before those shown.\n");
  // Nights 11 and 12 are the only ones kept, hence one month of 2 runs. The comparison stops after
  // that row, as the lines below it are covered by the other tests.
  Shown months =
      show(nights_of(12, 1, 1), table(kTableDays, since("2027-01-11"), DayGrouping::kMonth));
  EXPECT_TRUE(months.outcome.output.starts_with(
      "The 1 month in MAIL.LOG from 2027-01-11 on\n"
      "\n"
      "                Messages      Echomail      Netmail\n"
      "Month   Runs     in    out     in    out     in    out dumped\n"
      "2027-01    2      2      2      2      2      2      2      2\n"))
      << months.outcome.output;
}

TEST(DaysJson, GivesTheDaysAsObjectsThatAddUpToTheTotals) {
  // Three of the five days are listed: Xmas 26, 24Dec26 and the second 22Dec26. The first two
  // days, with 3 + 1 = 4 runs, go into the earlier object.
  Shown shown = show(kKnownDaysLog, json(3));
  ASSERT_EQ(shown.outcome.exit_code, 0);
  std::optional<Json> read = parse_json(shown.outcome.output);
  ASSERT_TRUE(read) << shown.outcome.output;
  const Json& object = *read;
  // A list of keys in order, so an added, missing or moved key fails here.
  EXPECT_EQ(object.keys(),
            (std::vector<std::string>{"version", "configuration", "log", "titles", "period",
                                      "totals", "runs", "days", "earlier", "before_first_run"}));
  EXPECT_EQ(object["version"].number, 1);
  EXPECT_EQ(object["configuration"].text, "QUORVELD.CFG");
  EXPECT_EQ(object["log"].text, "MAIL.LOG");
  EXPECT_EQ(object["period"]["start"]["date"].text, "21Dec26");
  EXPECT_EQ(object["period"]["start"]["iso"].text, "2026-12-21");
  EXPECT_EQ(object["period"]["end"]["time"].text, "03:15:09");
  EXPECT_EQ(object["runs"].number, 7);
  ASSERT_EQ(object["days"].items.size(), 3u);
  const Json& no_date = object["days"].items[0];
  EXPECT_EQ(no_date["date"].text, "Xmas 26");
  // The iso key is left out, not given empty, when the date cannot be read; the date as the log
  // has it is there in either case.
  EXPECT_FALSE(no_date.has("iso"));
  EXPECT_EQ(no_date["echomail_imported"].number, 20);
  EXPECT_EQ(no_date["first"].text, "03:15:07");
  EXPECT_EQ(no_date["last"].text, "03:15:22");
  // Complete is the JSON's counterpart of the table's missing exclamation mark: the day's last run
  // has its exit line.
  EXPECT_TRUE(no_date["complete"].boolean);
  EXPECT_EQ(object["earlier"]["days"].number, 2);
  EXPECT_EQ(object["earlier"]["runs"].number, 4);
  // The counts before the first run, the earlier days and the days shown
  // add up to every total, and the totals are the bulletins' (149 inbound,
  // 61 outbound, 23, 5, 9, 4, 1).
  const std::int64_t bulletins[] = {149, 61, 23, 5, 9, 4, 1};
  // The expected numbers are matched by position, so they must stay in the order of kTotals. For
  // echomail_imported the parts are 3 before the first run, 0 earlier and 20 on the days shown,
  // which makes 23.
  for (std::size_t k = 0; k < kTotals.size(); ++k) {
    std::string name(kTotals[k].name);
    std::int64_t sum = object["before_first_run"][name].number + object["earlier"][name].number;
    for (const Json& day : object["days"].items) {
      sum += day[name].number;
    }
    EXPECT_EQ(object["totals"][name].number, bulletins[k]) << name;
    EXPECT_EQ(sum, bulletins[k]) << name;
  }
}

TEST(DaysJson, SinceGivesItsFirstDateAndOnlyTheRunsItKeeps) {
  // Keeps 22Dec26, 24Dec26 and the later 22Dec26: inbound 7 and outbound 61. The counts before the
  // first run have no date and go, and as three days are within the default number there is no
  // earlier object.
  Shown shown = show(kKnownDaysLog, json(kJsonDays, since("2026-12-22")));
  std::optional<Json> read = parse_json(shown.outcome.output);
  ASSERT_TRUE(read) << shown.outcome.output;
  EXPECT_EQ((*read)["since"].text, "2026-12-22");
  EXPECT_FALSE(read->has("before_first_run"));
  EXPECT_FALSE(read->has("earlier"));
  EXPECT_EQ((*read)["totals"]["inbound"].number, 7);
  EXPECT_EQ((*read)["totals"]["outbound"].number, 61);
  EXPECT_EQ((*read)["period"]["start"]["time"].text, "03:15:01");
  EXPECT_EQ((*read)["days"].items.size(), 3u);
  EXPECT_FALSE(read->has("nothing_to_count"));
  Shown none = show(kKnownDaysLog, json(kJsonDays, since("2027-01-01")));
  EXPECT_EQ(none.outcome.exit_code, 0);
  read = parse_json(none.outcome.output);
  ASSERT_TRUE(read) << none.outcome.output;
  // The same reason as the table's last line gives, here under a key of its own that is absent
  // whenever a run was kept.
  EXPECT_EQ((*read)["nothing_to_count"].text, "no run of the log is of 2027-01-01 or later");
  EXPECT_EQ((*read)["runs"].number, 0);
}

// Weeks and months as objects of their own, the runs of a date that reads
// as none named by that date; until and since as given.
TEST(DaysJson, GivesWeeksOrMonthsInPlaceOfDays) {
  DateRange dates{read_iso_date("2026-12-22"), read_iso_date("2026-12-24")};
  // The Xmas 26 run belongs to no week and splits the others: 21 and 22 December make the first
  // 2026-W52 with 3 + 1 runs, then comes the undated entry, then 24 and 22 December make a second
  // 2026-W52.
  Shown shown = show(kKnownDaysLog, json(kJsonDays, {}, DayGrouping::kWeek));
  std::optional<Json> read = parse_json(shown.outcome.output);
  ASSERT_TRUE(read) << shown.outcome.output;
  EXPECT_FALSE(read->has("days"));
  ASSERT_EQ((*read)["weeks"].items.size(), 3u);
  const Json& week = (*read)["weeks"].items[0];
  // A day's first, last and complete have no place in a week, so their keys are absent.
  EXPECT_EQ(week.keys(),
            (std::vector<std::string>{"week", "runs", "inbound", "outbound", "echomail_imported",
                                      "echomail_exported", "netmail_imported", "netmail_exported",
                                      "dumped"}));
  EXPECT_EQ(week["week"].text, "2026-W52");
  EXPECT_EQ(week["runs"].number, 4);
  EXPECT_EQ((*read)["weeks"].items[1]["date"].text, "Xmas 26");
  EXPECT_FALSE((*read)["weeks"].items[1].has("week"));

  // The range keeps three runs: 22 December before the undated night, and 24 and 22 December after
  // it. Asking for one month lists the later part with its 2 runs and leaves the other with 1 run
  // as earlier, though the undated run between them is itself not kept.
  Shown months = show(kKnownDaysLog, json(1, dates, DayGrouping::kMonth));
  read = parse_json(months.outcome.output);
  ASSERT_TRUE(read) << months.outcome.output;
  EXPECT_EQ((*read)["since"].text, "2026-12-22");
  EXPECT_EQ((*read)["until"].text, "2026-12-24");
  ASSERT_EQ((*read)["months"].items.size(), 1u);
  EXPECT_EQ((*read)["months"].items[0]["month"].text, "2026-12");
  // The night that reads as no date parts December's runs in two.
  EXPECT_EQ((*read)["months"].items[0]["runs"].number, 2);
  EXPECT_EQ((*read)["earlier"]["months"].number, 1);
  EXPECT_EQ((*read)["runs"].number, 3);
}

// Titles and dates are code page 437, a path that is UTF-8 stays as it is
// and one that is not is read as code page 437 too; every control character
// (0x1F the last of them), quotes and backslashes escaped.
TEST(DaysJson, TurnsCodePage437IntoUtf8) {
  // The literal is split after \x1B because a hex escape takes in every hex digit that follows:
  // written in one piece, the 26 of the year would become part of it.
  std::string log =
      "+ 03:15:02  Begin Alexi/Mail 2.10, 21D\x82\x1B"
      "26\r\n";
  Shown shown = show(log, json(),
                     {{kTitle1Value, "Caf\x82 \"Z\\rich\""},
                      {kTitle2Value, "\x1F\x7F\x01"},
                      {kLogPathValue, "M\x9ALLER.LOG"}});
  ASSERT_EQ(shown.outcome.exit_code, 0) << shown.errors;
  // Looked for in the raw output, before parsing: the parser turns the escapes back into the
  // characters, after which nobody could tell whether they had been escaped.
  EXPECT_NE(shown.outcome.output.find("21D\xC3\xA9\\u001b26"), std::string::npos)
      << shown.outcome.output;
  // JSON itself demands the escape only below 0x20; that 0x7F is written this way too is the
  // program's own rule, and this line holds it to that.
  EXPECT_NE(shown.outcome.output.find("\"\\u001f\\u007f\\u0001\""), std::string::npos)
      << shown.outcome.output;
  std::optional<Json> read = parse_json(shown.outcome.output);
  ASSERT_TRUE(read) << shown.outcome.output;
  // Byte 0x82 is é in code page 437 and becomes the two bytes C3 A9. Quotes and backslash come
  // back as they were, which shows that their escaping can be undone.
  EXPECT_EQ((*read)["titles"].items[0].text, "Caf\xC3\xA9 \"Z\\rich\"");
  // A lone 0x9A cannot stand in valid UTF-8, so this path is read as code page 437, where the byte
  // is Ü.
  EXPECT_EQ((*read)["log"].text, "M\xC3\x9CLLER.LOG");
  EXPECT_EQ((*read)["days"].items[0]["date"].text,
            "21D\xC3\xA9\x1B"
            "26");
  // C3 BC is valid UTF-8 for ü. Read as code page 437 it would turn into two other characters, so
  // the check for UTF-8 has to come before any conversion.
  Shown utf8 = show(log, json(), {{kLogPathValue, "M\xC3\xBCLLER.LOG"}});
  read = parse_json(utf8.outcome.output);
  ASSERT_TRUE(read) << utf8.outcome.output;
  EXPECT_EQ((*read)["log"].text, "M\xC3\xBCLLER.LOG");
}

// --output is never a file a run reads or writes: a template or an extra
// bulletin no more than the others.
TEST(DaysCommand, TheOutputIsNoTemplateNorExtraBulletin) {
  const std::pair<const char*, std::string> cases[] = {
      {"T.ANS", "--output T.ANS: it is the template T.ANS"},
      {"X.ANS", "--output X.ANS: it is the same file as the bulletin X.ANS"},
  };
  // Each pair in the configuration is a template followed by the bulletin made from it, here T.ANS
  // and X.ANS. Both names have to be refused, one because it is read and the other because it
  // would be written.
  for (const auto& [output, error] : cases) {
    MemoryFileSystem files;
    files.add_file("QUORVELD.CFG",
                   config_file({{kFirstPairValue, "T.ANS"}, {kFirstPairValue + 1, "X.ANS"}}));
    files.add_file("MAIL.LOG", kKnownDaysLog);
    files.add_file("T.ANS", "@INBOUND@");
    DaysRequest request = json();
    request.output = output;
    Shown shown = show_on(files, request);
    // The text comes back as a refusal and not through the error lines, which keeps a mistake in
    // the request apart from a failure while reading or writing. The files are looked at
    // afterwards to see that the refusal came before any write.
    EXPECT_EQ(shown.outcome.refusal, error);
    EXPECT_EQ(files.contents("T.ANS"), "@INBOUND@");
    EXPECT_FALSE(files.exists("X.ANS"));
  }
}

// --output writes what standard output would get into the file, whole, in
// the place of the old one; on any failure the old one stays, and no staged
// file is left.
TEST(DaysCommand, WritesTheOutputFileWholeOrNotAtAll) {
  // The arrange member is a plain function pointer, so the lambdas given to it must not capture
  // anything; they get the files as their argument.
  struct Case {
    const char* name;
    void (*arrange)(MemoryFileSystem& files);
    const char* error;  // empty: it succeeds
    bool needs_the_file = false;
  };
  // The first four cases are tried both with and without an old file. The last two need one, since
  // only an existing file can be held by another program or closed to writing.
  const Case cases[] = {
      {"nothing in the way", [](MemoryFileSystem&) {}, ""},
      {"a full disk", [](MemoryFileSystem& files) { files.fail_writes("www/stats.json"); },
       "quorveld: www/stats.json: cannot write: No space left on device\n"},
      {"the swap fails", [](MemoryFileSystem& files) { files.fail_swap("www/stats.json"); },
       "quorveld: www/stats.json: cannot write: Input/output error\n"},
      {"the folder's flush fails",
       [](MemoryFileSystem& files) { files.fail_flush("www/stats.json"); },
       "quorveld: www/stats.json: cannot write: Input/output error\n"},
      {"another program holds it",
       [](MemoryFileSystem& files) { files.lock_elsewhere("www/stats.json"); },
       "quorveld: www/stats.json: cannot open for writing: held by another program\n", true},
      {"no right to write it",
       [](MemoryFileSystem& files) { files.deny_writing("www/stats.json"); },
       "quorveld: www/stats.json: cannot open for writing: Permission denied\n", true},
  };
  for (const Case& c : cases) {
    for (bool existed : {true, false}) {
      if (c.needs_the_file && !existed) {
        continue;
      }
      const std::string what = std::string(c.name) + (existed ? "" : ", no file yet");
      MemoryFileSystem files;
      files.add_file("QUORVELD.CFG", config_file());
      files.add_file("MAIL.LOG", kKnownDaysLog);
      files.add_directory("www");
      if (existed) {
        files.add_file("www/stats.json", "last night's");
      }
      // Comes after the old file was added, because some of the obstacles are put on that file,
      // and before both calls, so the two see the same files.
      c.arrange(files);
      DaysRequest request = json();
      // The request has no output file yet, so this is the text standard output would get. The
      // obstacles all lie on www/stats.json and do not touch it.
      std::string expected = show_on(files, request).outcome.output;
      if (kTextLinesEndWithCrLf) {
        // The insertion pushes the line feed one place on, so the search has to resume at + 2.
        // From at + 1 it would find the same line feed again and never end.
        for (std::size_t at = expected.find('\n'); at != std::string::npos;
             at = expected.find('\n', at + 2)) {
          expected.insert(at, "\r");
        }
      }
      request.output = "www/stats.json";
      Shown shown = show_on(files, request);
      EXPECT_EQ(shown.outcome.output, "") << what;
      EXPECT_FALSE(shown.outcome.refusal) << what;
      // Every file that was opened has to be closed again, on the failing paths as well.
      EXPECT_EQ(files.open_count(), 0) << what;
      // An empty error marks the case that succeeds; the checks after this block are for failures
      // only.
      if (*c.error == '\0') {
        EXPECT_EQ(shown.outcome.exit_code, 0) << what;
        EXPECT_EQ(shown.errors, "") << what;
        EXPECT_EQ(files.contents("www/stats.json"), expected) << what;
        continue;
      }
      EXPECT_EQ(shown.outcome.exit_code, 1) << what;
      // The error is compared without its final line end, so the program may add something to the
      // line after the reason.
      EXPECT_TRUE(shown.errors.starts_with(std::string(c.error, std::strlen(c.error) - 1)))
          << what << ": " << shown.errors;
      // After a failure the folder has to look as it did before: the old file with its old text,
      // or no file where there was none.
      EXPECT_EQ(files.exists("www/stats.json"), existed) << what;
      EXPECT_EQ(files.contents("www/stats.json"), existed ? "last night's" : "") << what;
    }
  }
}

TEST(DaysCommand, FailsWhereARunsReadingFails) {
  struct Case {
    const char* name;
    std::string log;
    std::map<int, std::string> values;
    const char* errors;
  };
  // The first case relies on show adding no file for an empty log. In the second the log is stored
  // under the name NONE, so the error can only come from the switch and not from a missing file.
  const Case cases[] = {
      {"no log",
       "",
       {},
       "quorveld: MAIL.LOG: cannot open for reading: No such file or directory\n"},
      {"the log switched off",
       kKnownDaysLog,
       {{kLogPathValue, "NONE"}},
       "quorveld: QUORVELD.CFG: the log is switched off (NONE): there are no days to show\n"},
  };
  for (const Case& c : cases) {
    // Both forms have to fail with the same words and show nothing at all, not even a heading or
    // an opening brace.
    for (DaysRequest request : {table(), json()}) {
      Shown shown = show(c.log, request, c.values);
      EXPECT_EQ(shown.outcome.exit_code, 1) << c.name;
      EXPECT_EQ(shown.outcome.output, "") << c.name;
      EXPECT_EQ(shown.errors, c.errors) << c.name;
    }
  }
}

}  // namespace
}  // namespace quorveld
