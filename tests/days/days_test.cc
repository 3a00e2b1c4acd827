// --days and --json on a log of known days: the table as a whole, the JSON
// read back, both adding up to the bulletins' totals; what --since keeps;
// the texts of a configuration in code page 437; the failures a run's
// reading meets.
#include "days/days_command.h"

#include <gtest/gtest.h>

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

struct Shown {
  DaysOutcome outcome;
  std::string errors;
};

Shown show(const std::string& log, DaysRequest request,
           const std::map<int, std::string>& values = {}) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", config_file(values));
  if (!log.empty()) {
    files.add_file(values.contains(kLogPathValue) ? values.at(kLogPathValue) : "MAIL.LOG", log);
  }
  Shown shown;
  shown.outcome = show_days(files, request, [&](std::string_view line) { shown.errors += line; });
  return shown;
}

DaysRequest table(std::size_t days = kTableDays, std::optional<Since> since = std::nullopt) {
  return DaysRequest{DaysForm::kTable, days, {}, since};
}

DaysRequest json(std::size_t days = kJsonDays, std::optional<Since> since = std::nullopt) {
  return DaysRequest{DaysForm::kJson, days, {}, since};
}

TEST(DaysTable, ShowsEachDayThenTheBulletinsTotals) {
  Shown shown = show(kKnownDaysLog, table());
  EXPECT_EQ(shown.outcome.exit_code, 0);
  EXPECT_EQ(shown.errors, "");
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
  Shown shown = show(kKnownDaysLog, table(2, read_since("21Dec26")));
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
  Shown none = show(kKnownDaysLog, table(kTableDays, read_since("2027-01-01")));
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

// Days of 999999 messages each way and a total as long: every line fits 80
// columns.
TEST(DaysTable, FitsEightyColumnsWithCountsOfSixDigits) {
  std::string log;
  for (int night = 1; night <= 9; ++night) {
    std::string date = "0" + std::to_string(night) + "Jan27";
    log += "+ 03:15:02  Begin Alexi/Mail 2.10, " + date + "\r\n";
    for (const TotalKind& total : kTotals) {
      log += "  03:15:11 " + std::string(total.keyword) + (night == 1 ? "999991" : "1") + "\r\n";
    }
  }
  Shown shown = show(log, table());
  ASSERT_EQ(shown.outcome.exit_code, 0);
  ASSERT_NE(shown.outcome.output.find("999999"), std::string::npos) << shown.outcome.output;
  for (const std::string& line : testing_support::lines_of(shown.outcome.output)) {
    EXPECT_LE(line.size(), 80u) << line;
  }
}

TEST(DaysJson, GivesTheDaysAsObjectsThatAddUpToTheTotals) {
  Shown shown = show(kKnownDaysLog, json(3));
  ASSERT_EQ(shown.outcome.exit_code, 0);
  std::optional<Json> read = parse_json(shown.outcome.output);
  ASSERT_TRUE(read) << shown.outcome.output;
  const Json& object = *read;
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
  EXPECT_FALSE(no_date.has("iso"));
  EXPECT_EQ(no_date["echomail_imported"].number, 20);
  EXPECT_EQ(no_date["first"].text, "03:15:07");
  EXPECT_EQ(no_date["last"].text, "03:15:22");
  EXPECT_TRUE(no_date["complete"].boolean);
  EXPECT_EQ(object["earlier"]["days"].number, 2);
  EXPECT_EQ(object["earlier"]["runs"].number, 4);
  // The counts before the first run, the earlier days and the days shown
  // add up to every total, and the totals are the bulletins' (149 inbound,
  // 61 outbound, 23, 5, 9, 4, 1).
  const std::int64_t bulletins[] = {149, 61, 23, 5, 9, 4, 1};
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
  Shown shown = show(kKnownDaysLog, json(kJsonDays, read_since("3d")));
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
  Shown none = show(kKnownDaysLog, json(kJsonDays, read_since("2027-01-01")));
  EXPECT_EQ(none.outcome.exit_code, 0);
  read = parse_json(none.outcome.output);
  ASSERT_TRUE(read) << none.outcome.output;
  EXPECT_EQ((*read)["nothing_to_count"].text, "no run of the log is of 2027-01-01 or later");
  EXPECT_EQ((*read)["runs"].number, 0);
}

// Titles and dates are code page 437; a path that is no UTF-8 is read as
// code page 437 too; control characters, quotes and backslashes escaped.
TEST(DaysJson, TurnsCodePage437IntoUtf8) {
  std::string log =
      "+ 03:15:02  Begin Alexi/Mail 2.10, 21D\x82\x1B"
      "26\r\n";
  Shown shown =
      show(log, json(), {{kTitle1Value, "Caf\x82 \"Z\\rich\""}, {kLogPathValue, "M\x9ALLER.LOG"}});
  ASSERT_EQ(shown.outcome.exit_code, 0) << shown.errors;
  EXPECT_NE(shown.outcome.output.find("21D\xC3\xA9\\u001b26"), std::string::npos)
      << shown.outcome.output;
  std::optional<Json> read = parse_json(shown.outcome.output);
  ASSERT_TRUE(read) << shown.outcome.output;
  EXPECT_EQ((*read)["titles"].items[0].text, "Caf\xC3\xA9 \"Z\\rich\"");
  EXPECT_EQ((*read)["log"].text, "M\xC3\x9CLLER.LOG");
  EXPECT_EQ((*read)["days"].items[0]["date"].text,
            "21D\xC3\xA9\x1B"
            "26");
}

TEST(DaysCommand, FailsWhereARunsReadingFails) {
  struct Case {
    const char* name;
    std::string log;
    std::map<int, std::string> values;
    const char* errors;
  };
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
