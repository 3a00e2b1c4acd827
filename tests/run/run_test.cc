// The run sequence, in memory: which files it touches in which order, what
// its status screen shows and which exit code it ends with.
#include "run/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "support/config_file.h"
#include "support/failure_cases.h"
#include "support/recording_console.h"
#include "support/screens.h"
#include "testing/memory_file_system.h"
#include "testing/test_logs.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only
using Events = std::vector<std::string>;

const std::string& kLog = testing_support::kInboundNight;

class Run : public testing::Test {
 protected:
  void SetUp() override { start_over(); }

  // A memory file system again, with the configuration `config` and the log.
  void start_over(const std::string& config = config_file()) {
    files = MemoryFileSystem();
    files.add_file("QUORVELD.CFG", config);
    files.add_file("MAIL.LOG", kLog);
  }

  // Last night's bulletins beside them.
  void add_last_night() {
    for (const auto& [name, bytes] : kLastNight) {
      files.add_file(name, bytes);
    }
  }

  int run_with(std::vector<std::string> arguments = {}) {
    errors.clear();
    int code = run(console, files, arguments, [this](std::string_view line) { errors += line; });
    EXPECT_EQ(files.open_count(), 0) << "every file is closed at the end";
    return code;
  }

  MemoryFileSystem files;
  RecordingConsole console;
  std::string errors;  // what went to standard error
};

TEST_F(Run, CompleteRunOpensEverythingInOrderAndEndsWithZero) {
  EXPECT_EQ(run_with(), 0);
  EXPECT_EQ(files.events(),
            (Events{"config QUORVELD.CFG", "log MAIL.LOG", "screen OUT.ANS", "screen OUT.ASC",
                    "screen OUT.RIP", "stage OUT.ANS", "stage OUT.ASC", "stage OUT.RIP",
                    "replace OUT.ANS", "replace OUT.ASC", "replace OUT.RIP", "close OUT.ANS",
                    "close OUT.ASC", "close OUT.RIP"}));
  EXPECT_EQ(errors, "");
  EXPECT_EQ(console.screen().plain_text(), closing_screen());
  EXPECT_EQ(console.screen().colour_at(29, 1), 12);
  EXPECT_EQ(console.screen().colour_at(1, 9), 9);
  EXPECT_EQ(console.screen().bells(), 0);
}

TEST_F(Run, ShowsEachStepOnTheStatusRow) {
  run_with();
  EXPECT_EQ(console.statuses,
            (std::vector<std::string>{"Opening and Reading Configuration File..........",
                                      "Opening Necassary Screen File To Write..........",
                                      "Reading Alexi/Mail Log...Currently Processing Line #1",
                                      "Writing Out ANSI File", "Writing Out ASCII File",
                                      "Writing Out RIP File", " Closing All Files ",
                                      "DONE!  If you like this program, Send "}));
}

TEST_F(Run, WithOnlyTheRipFileItWritesOnlyThat) {
  files.add_file("QUORVELD.CFG",
                 config_file({{kAnsiPathValue, "NONE"}, {kAsciiPathValue, "NONE"}}));
  EXPECT_EQ(run_with(), 0);
  EXPECT_EQ(console.statuses[3], "Writing Out RIP File");
  EXPECT_EQ(console.statuses[4], " Closing All Files ");
  EXPECT_EQ(files.events(), (Events{"config QUORVELD.CFG", "log MAIL.LOG", "screen OUT.RIP",
                                    "stage OUT.RIP", "replace OUT.RIP", "close OUT.RIP"}));
  EXPECT_TRUE(files.contents("OUT.RIP").starts_with("!|1K|*|"));
}

// Value lines after the last value a run reads change no byte of any
// bulletin.
TEST_F(Run, LinesAfterTheLastValueChangeNoBulletin) {
  const std::string config = config_file({{kBottomTextValue, "Bye"}});
  start_over(config);
  EXPECT_EQ(run_with(), 0);
  std::vector<std::string> bulletins;
  for (const BulletinKind& bulletin : kBulletins) {
    bulletins.push_back(files.contents(default_path(bulletin)));
  }
  start_over(config + "NONE\r\nNONE\r\nNONE\r\n");
  EXPECT_EQ(run_with(), 0);
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    EXPECT_EQ(files.contents(default_path(kBulletins[k])), bulletins[k]) << kBulletins[k].name;
  }
}

TEST_F(Run, NothingIsReplacedUntilEveryBulletinIsComplete) {
  files.fail_writes("OUT.ASC");
  EXPECT_EQ(run_with(), 1);
  Events events = files.events();
  EXPECT_EQ(Events(events.begin() + 2, events.end()),
            (Events{"screen OUT.ANS", "screen OUT.ASC", "screen OUT.RIP", "stage OUT.ANS",
                    "stage OUT.ASC", "close OUT.ANS", "close OUT.ASC", "close OUT.RIP"}))
      << "every bulletin is held before any is staged, and none is replaced after a failure";
  for (const char* name : {"OUT.ANS", "OUT.ASC", "OUT.RIP"}) {
    EXPECT_FALSE(files.exists(name)) << name << ": a missing bulletin is made only by its swap";
  }
}

// A bulletin that can only be written in place (other links, a device) is
// written once every other is swapped in and flushed, so that its failure
// can still be undone everywhere else.
TEST_F(Run, ABulletinWrittenInPlaceGoesAfterTheSwaps) {
  files.keep_in_place("OUT.ANS");
  EXPECT_EQ(run_with(), 0);
  Events events = files.events();
  EXPECT_EQ(Events(events.begin() + 5, events.end() - 3),
            (Events{"stage OUT.ASC", "stage OUT.RIP", "replace OUT.ASC", "replace OUT.RIP",
                    "write in place OUT.ANS"}));
  start_over();
  add_last_night();
  files.keep_in_place("OUT.RIP");
  files.fail_writes("OUT.RIP");
  EXPECT_EQ(run_with(), 1);
  for (const auto& [name, bytes] : kLastNight) {
    EXPECT_EQ(files.contents(name), bytes) << name;
  }
  EXPECT_EQ(errors, "quorveld: OUT.RIP: cannot write: No space left on device\n");
}

// Whichever step of the replace fails, every bulletin is last night's
// again, and the first failure is the one said.
TEST_F(Run, AFailureAnywhereInTheReplacePutsLastNightBack) {
  struct Case {
    const char* name;
    void (*arrange)(MemoryFileSystem& files);
    const char* error;
  };
  const Case cases[] = {
      {"the last swap fails", [](MemoryFileSystem& files) { files.fail_swap("OUT.RIP"); },
       "quorveld: OUT.RIP: cannot write: Input/output error\n"},
      {"a folder's flush after the swaps fails",
       [](MemoryFileSystem& files) { files.fail_flush("OUT.ASC"); },
       "quorveld: OUT.ASC: cannot write: Input/output error\n"},
      {"a second write in place fails after the first",
       [](MemoryFileSystem& files) {
         files.keep_in_place("OUT.ANS");
         files.keep_in_place("OUT.RIP");
         files.fail_writes("OUT.RIP");
       },
       "quorveld: OUT.RIP: cannot write: No space left on device\n"},
      {"what cannot be undone goes last, after a swap that fails",
       [](MemoryFileSystem& files) {
         files.keep_in_place("OUT.ANS");
         files.deny_reading("OUT.ANS");
         files.fail_swap("OUT.RIP");
       },
       "quorveld: OUT.RIP: cannot write: Input/output error\n"},
      {"the swaps are on the disk before what cannot be undone",
       [](MemoryFileSystem& files) {
         files.keep_in_place("OUT.ANS");
         files.deny_reading("OUT.ANS");
         files.fail_flush("OUT.ASC");
       },
       "quorveld: OUT.ASC: cannot write: Input/output error\n"},
  };
  for (const Case& c : cases) {
    start_over();
    add_last_night();
    c.arrange(files);
    EXPECT_EQ(run_with(), 1) << c.name;
    for (const auto& [name, bytes] : kLastNight) {
      EXPECT_EQ(files.contents(name), bytes) << c.name << ": " << name;
    }
    EXPECT_EQ(errors, c.error) << c.name;
  }
}

// Two bulletins whose writes in place cannot be undone: when the second
// fails, the first stays tonight's, and standard error says which night
// each holds.
TEST_F(Run, WhatCannotBeUndoneIsSaidBulletinByBulletin) {
  add_last_night();
  files.remove("OUT.ASC");
  for (const char* name : {"OUT.ANS", "OUT.RIP"}) {
    files.keep_in_place(name);
    files.deny_reading(name);
  }
  files.fail_writes("OUT.RIP");
  EXPECT_EQ(run_with(), 1);
  EXPECT_EQ(errors,
            "quorveld: OUT.RIP: cannot write: No space left on device\n"
            "quorveld: OUT.ANS: tonight's bulletin; last night's could not be put back (it was "
            "written in place, and its old content could not be read)\n"
            "quorveld: OUT.ASC: still missing, as before the run\n"
            "quorveld: OUT.RIP: last night's bulletin\n");
  EXPECT_FALSE(files.exists("OUT.ASC"));
  EXPECT_EQ(files.contents("OUT.RIP"), kLastNight.at("OUT.RIP"));
}

TEST_F(Run, ShowsTheNumberOfEveryLine) {
  run_with();
  EXPECT_EQ(console.numbers.back(), "3");

  std::string log;
  for (int line = 0; line < 1234; ++line) {
    log += "chatter\r\n";
  }
  files.add_file("MAIL.LOG", log);
  console = RecordingConsole();
  run_with();
  // The scan reports its lines a block at a time, never fewer than before.
  ASSERT_FALSE(console.numbers.empty());
  for (std::size_t at = 1; at < console.numbers.size(); ++at) {
    ASSERT_LT(std::stoll(console.numbers[at - 1]), std::stoll(console.numbers[at])) << "at " << at;
  }
  EXPECT_EQ(console.numbers.back(), "1234");
}

// A read may wait (a stalled share, a pipe): whatever a console holds back
// must be on the screen before each one.
TEST_F(Run, FlushesTheConsoleBeforeEveryReadOfTheLog) {
  std::string log;
  for (int line = 0; line < 100000; ++line) {
    log += "chatter\r\n";
  }
  files.add_file("MAIL.LOG", log);
  run_with();
  ASSERT_GE(console.flushed_numbers.size(), 2u) << "a read of data, then the read of the end";
  EXPECT_EQ(console.flushed_numbers.front(), "1");
  EXPECT_EQ(console.flushed_numbers.back(), "100000") << "the end is read after the last line";
}

TEST_F(Run, AnEmptyLogLeavesTheFirstNumber) {
  files.add_file("MAIL.LOG", "");
  EXPECT_EQ(run_with(), 0);
  EXPECT_TRUE(console.numbers.empty());
  EXPECT_TRUE(files.exists("OUT.ANS"));
}

// A log cut or rotated while the run reads it holds no state the log ever
// had: the run fails and stages no bulletin. One that only grew is read to
// the end the scan meets.
TEST_F(Run, ALogThatChangesWhileItIsReadChangesNoBulletin) {
  const std::string cut = "quorveld: MAIL.LOG: cannot read: the log changed while it was read (";
  struct Row {
    const char* name;
    std::size_t at;  // the read at or past which it changes
    std::string bytes;
    bool as_another_file;
    std::string error_line;  // none for a run that completes
  };
  const std::size_t size = kLog.size();
  const Row rows[] = {
      {"cut while it is read", 32, kLog.substr(0, 16), false,
       cut + "it ended at byte 32 of the " + std::to_string(size) +
           " it had when it was opened)\n"},
      {"cut after its last byte was read", size, "", false,
       cut + "it has 0 bytes now, " + std::to_string(size) + " when it was opened)\n"},
      {"rotated: another file has its name", 32, "", true,
       cut + "another file has its name now)\n"},
      {"grown", 32, kLog + kLog, false, ""},
  };
  for (const Row& row : rows) {
    start_over();
    add_last_night();
    files.limit_reads_to(16);
    files.change_while_read("MAIL.LOG", row.at, row.bytes, row.as_another_file);
    console = RecordingConsole();
    EXPECT_EQ(run_with(), row.error_line.empty() ? 0 : 1) << row.name;
    EXPECT_EQ(errors, row.error_line) << row.name;
    const bool staged = std::count(files.events().begin(), files.events().end(), "stage OUT.ANS");
    EXPECT_EQ(staged, row.error_line.empty()) << row.name;
    if (!row.error_line.empty()) {
      EXPECT_EQ(console.screen().plain_text(),
                closing_screen({{8, message_at(13,
                                               "Error Reading MAIL.LOG file for Input ...... "
                                               "Aborting!")}}))
          << row.name;
    }
  }
}

TEST_F(Run, TheArgumentNamesTheConfiguration) {
  files.add_file("other.cfg", config_file({{kLogPathValue, "none"}}));
  EXPECT_EQ(run_with({"other.cfg"}), 1);
  EXPECT_EQ(files.events(), (Events{"config other.cfg", "log none"}))
      << "lower-case none is a file name";
  start_over();
  EXPECT_EQ(run_with({"other.cfg", "second"}), 0);
  EXPECT_EQ(files.events().front(), "config QUORVELD.CFG");
}

// Sets up a case of the shared failure table in memory.
void arrange(MemoryFileSystem& files, Arrange what) {
  switch (what) {
    case Arrange::kNothing:
      break;
    case Arrange::kNoConfig:
      files.remove("QUORVELD.CFG");
      break;
    case Arrange::kFolderCFGDIR:
      files.add_directory("CFGDIR");
      break;
    case Arrange::kAsciiLocked:
      files.lock_elsewhere("OUT.ASC");
      break;
    case Arrange::kLogUnreadable:
      files.fail_reads_at("MAIL.LOG", 50);
      break;
    case Arrange::kAsciiUncloses:
      files.fail_close("OUT.ASC");
      break;
    case Arrange::kTwoFailures:
      files.fail_swap("OUT.ASC");
      files.fail_put_back("OUT.ANS");
      break;
    case Arrange::kFileSizeLimit:
      files.fail_writes("OUT.ANS", "File too large");
      break;
  }
}

TEST_F(Run, EveryFailureEndsWithItsMessageItsCauseAndOne) {
  for (const FailureCase& failure : kFailureCases) {
    start_over(config_file(failure.config));
    add_last_night();
    files.keep_in_place("/dev/full");
    files.fail_writes("/dev/full");
    arrange(files, failure.arrange);
    console = RecordingConsole();
    EXPECT_EQ(run_with(failure.arguments), 1) << failure.name;
    std::map<int, std::string> extra;
    if (!failure.message_row.empty()) {
      extra[8] = failure.message_row;
    }
    EXPECT_EQ(console.screen().plain_text(), closing_screen(extra)) << failure.name;
    EXPECT_EQ(console.screen().bells(), failure.message_row.empty() ? 0 : 2) << failure.name;
    EXPECT_EQ(errors, failure.error_line) << failure.name;
    for (const auto& [name, bytes] : kLastNight) {
      bool rewritten = std::find(failure.rewritten.begin(), failure.rewritten.end(), name) !=
                       failure.rewritten.end();
      EXPECT_EQ(files.contents(name) == bytes, !rewritten) << failure.name << ": " << name;
    }
    EXPECT_EQ(files.contents("MAIL.LOG"), kLog) << failure.name;
    for (const std::string& absent : failure.absent) {
      EXPECT_FALSE(files.exists(absent)) << failure.name << ": " << absent;
    }
  }
}

TEST_F(Run, ABulletinThatIsTheLogUnderAnotherNameIsRefused) {
  files.add_link("./MAIL.LOG", "MAIL.LOG");
  files.add_file("QUORVELD.CFG", config_file({{kAnsiPathValue, "./MAIL.LOG"}}));
  EXPECT_EQ(run_with(), 1);
  EXPECT_EQ(errors, "quorveld: ./MAIL.LOG: cannot open for writing: it is the log MAIL.LOG\n");
  EXPECT_EQ(files.contents("MAIL.LOG"), kLog);
  EXPECT_EQ(std::count(files.events().begin(), files.events().end(), "screen ./MAIL.LOG"), 0)
      << "refused before it is even opened";
}

// A missing bulletin is made only when its whole content is swapped in, so
// a failed run never leaves an empty one for callers to see.
TEST_F(Run, AFailedRunMakesNoMissingBulletin) {
  files.lock_elsewhere("OUT.RIP");
  EXPECT_EQ(run_with(), 1);
  EXPECT_FALSE(files.exists("OUT.ANS"));
  EXPECT_FALSE(files.exists("OUT.ASC"));
}

// Two nights: 142 inbound on the first, 71 on the second.
const std::string kTwoNights =
    "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
    "  03:15:11  Total inbound messages processed: 142\r\n"
    "+ 03:15:17  Exiting with errorlevel 0\r\n"
    "+ 03:15:02  Begin Alexi/Mail 2.10, 22Dec26\r\n"
    "  03:15:11  Total inbound messages processed: 71\r\n"
    "+ 03:15:17  Exiting with errorlevel 0\r\n";

// A sysop's templates for every built-in bulletin and for an extra one
// that shows the nights as bars, and what the run fills each with: each
// bulletin is its template filled, line ends and all, and nothing else (no
// top or bottom text, no colours of the configuration).
struct TemplatedBoard {
  std::map<int, std::string> values = {
      {kTitle2Value, "Mail|Stats!"},   {kTopTextValue, "Welcome"},
      {kBottomTextValue, "Bye"},       {kAnsiTemplateValue, "T.ANS"},
      {kAsciiTemplateValue, "T.ASC"},  {kRipTemplateValue, "T.RIP"},
      {kFirstPairValue, "NIGHTS.TPL"}, {kFirstPairValue + 1, "NIGHTS.ANS"},
  };
  std::map<std::string, std::pair<std::string, std::string>> bulletins = {
      {"OUT.ANS",
       {"\x1b[1;33m@TITLE1-C20@\x1b[0m\r\n@INBOUND-R6@ in @RUNS@ runs\r\n",
        "\x1b[1;33m    Mail Report     \x1b[0m\r\n   213 in 2 runs\r\n"}},
      {"OUT.ASC",
       {"@PERIOD@\n@OUTBOUND-Z3@ out, mail@example.com\n",
        "From 21Dec26 at 03:15:02 to 22Dec26 at 03:15:17\n000 out, mail@example.com\n"}},
      {"OUT.RIP", {"!|1K|@TITLE2@|\r\n", "!|1K|Mail\\|Stats\\!|\r\n"}},
      {"NIGHTS.ANS",
       {"@DAY1_DATE@ @DAY1_INBOUND-R4@ @DAY1_INBOUND_BAR-L4@|\r\n"
        "@DAY2_DATE@ @DAY2_INBOUND-R4@ @DAY2_INBOUND_BAR-L4@|\r\n"
        "@DAY3_DATE@ @DAY3_INBOUND-R4@ @DAY3_INBOUND_BAR-L4@|\r\n",
        "22Dec26   71 \xDB\xDB  |\r\n21Dec26  142 \xDB\xDB\xDB\xDB|\r\n          |\r\n"}},
  };
  std::map<std::string, std::string> templates = {{"T.ANS", "OUT.ANS"},
                                                  {"T.ASC", "OUT.ASC"},
                                                  {"T.RIP", "OUT.RIP"},
                                                  {"NIGHTS.TPL", "NIGHTS.ANS"}};

  void put_on(MemoryFileSystem& files) const {
    files.add_file("QUORVELD.CFG", config_file(values));
    for (const auto& [name, bulletin] : templates) {
      files.add_file(name, bulletins.at(bulletin).first);
    }
  }
};

TEST_F(Run, EachTemplatedBulletinIsItsTemplateFilledAndNothingElse) {
  const TemplatedBoard board;
  board.put_on(files);
  files.add_file("MAIL.LOG", kTwoNights);
  EXPECT_EQ(run_with(), 0) << errors;
  for (const auto& [name, bulletin] : board.bulletins) {
    EXPECT_EQ(files.contents(name), bulletin.second) << name;
  }
  // Each template is read once, before any bulletin is opened, and the
  // extra bulletin is opened, staged and replaced with the others.
  EXPECT_EQ(
      files.events(),
      (Events{"config QUORVELD.CFG", "template T.ANS",     "template T.ASC",  "template T.RIP",
              "template NIGHTS.TPL", "log MAIL.LOG",       "screen OUT.ANS",  "screen OUT.ASC",
              "screen OUT.RIP",      "screen NIGHTS.ANS",  "stage OUT.ANS",   "stage OUT.ASC",
              "stage OUT.RIP",       "stage NIGHTS.ANS",   "replace OUT.ANS", "replace OUT.ASC",
              "replace OUT.RIP",     "replace NIGHTS.ANS", "close OUT.ANS",   "close OUT.ASC",
              "close OUT.RIP",       "close NIGHTS.ANS"}));
  EXPECT_EQ(console.statuses[6], "Writing Out Extra 1 File");
}

// --since and --until choose the days a template shows, as they do for
// --days; without them every day of the log is there to show.
TEST_F(Run, TheDatesChooseTheDaysATemplateShows) {
  files.add_file("MAIL.LOG", kTwoNights);
  files.add_file("T.ANS", "@DAYS@ @DAY1_DATE@ @DAY1_INBOUND@ @INBOUND@\r\n");
  files.add_file("QUORVELD.CFG", config_file({{kAnsiTemplateValue, "T.ANS"}}));
  const std::pair<DateRange, std::string> cases[] = {
      {{}, "2 22Dec26 71 213\r\n"},
      {{std::nullopt, read_iso_date("2026-12-21")}, "1 21Dec26 142 142\r\n"},
  };
  for (const auto& [dates, filled] : cases) {
    errors.clear();
    EXPECT_EQ(run(
                  console, files, {}, [this](std::string_view line) { errors += line; }, dates),
              0)
        << errors;
    EXPECT_EQ(files.contents("OUT.ANS"), filled);
  }
}

// A configuration of 44 values and one that goes on with NONE and empty
// lines in the templates' places give the same bytes in every bulletin.
TEST_F(Run, TemplatesLeftOutOrNoneKeepTheBuiltInBulletins) {
  const std::string config = config_file({{kBottomTextValue, "Bye"}});
  start_over(config);
  EXPECT_EQ(run_with(), 0);
  std::map<std::string, std::string> built_in;
  for (const BulletinKind& bulletin : kBulletins) {
    built_in[default_path(bulletin)] = files.contents(default_path(bulletin));
  }
  for (const std::string& after :
       {std::string("NONE\r\nNONE\r\nNONE\r\n"), std::string("\r\n \r\n\t\r\nNONE\r\nNONE\r\n")}) {
    start_over(config + after);
    EXPECT_EQ(run_with(), 0) << errors;
    for (const auto& [name, bytes] : built_in) {
      EXPECT_EQ(files.contents(name), bytes) << name;
    }
    EXPECT_EQ(files.events().size(), 14u) << "no template is opened";
  }
}

// A template the run cannot fill from fails it before any bulletin is
// opened, with one line naming the template; last night's bulletins stay.
TEST_F(Run, ATemplateThatCannotBeFilledFromFailsTheRunBeforeAnyBulletin) {
  struct Case {
    const char* name;
    std::map<int, std::string> values;
    std::function<void(MemoryFileSystem&)> arrange;
    std::string error;
  };
  const Case cases[] = {
      {"missing",
       {{kAnsiTemplateValue, "GONE.ANS"}},
       nullptr,
       "quorveld: GONE.ANS: cannot open for reading: No such file or directory\n"},
      {"a folder",
       {{kRipTemplateValue, "DIR"}},
       [](MemoryFileSystem& files) { files.add_directory("DIR"); },
       "quorveld: DIR: cannot open for reading: Is a directory\n"},
      {"larger than 1 MiB",
       {{kAsciiTemplateValue, "BIG.ASC"}},
       [](MemoryFileSystem& files) { files.add_file("BIG.ASC", std::string((1 << 20) + 1, 'x')); },
       "quorveld: BIG.ASC: cannot read: it is larger than 1 MiB, which no template may be\n"},
      {"unreadable",
       {{kAnsiTemplateValue, "T.ANS"}},
       [](MemoryFileSystem& files) {
         files.add_file("T.ANS", "@INBOUND@");
         files.fail_reads_at("T.ANS", 3);
       },
       "quorveld: T.ANS: cannot read: Input/output error\n"},
      {"the log",
       {{kAnsiTemplateValue, "MAIL.LOG"}},
       nullptr,
       "quorveld: MAIL.LOG: cannot open for reading: it is the log MAIL.LOG\n"},
      {"the configuration",
       {{kFirstPairValue, "QUORVELD.CFG"}, {kFirstPairValue + 1, "X.ANS"}},
       nullptr,
       "quorveld: QUORVELD.CFG: cannot open for reading: it is the configuration file "
       "QUORVELD.CFG\n"},
      {"an extra bulletin without one",
       {{kFirstPairValue + 1, "X.ANS"}},
       nullptr,
       "quorveld: X.ANS: cannot open for writing: value 47, the template of extra bulletin 1, is "
       "NONE: nothing would fill it\n"},
  };
  for (const Case& c : cases) {
    start_over(config_file(c.values));
    add_last_night();
    if (c.arrange) {
      c.arrange(files);
    }
    EXPECT_EQ(run_with(), 1) << c.name;
    EXPECT_EQ(errors, c.error) << c.name;
    for (const std::string& event : files.events()) {
      EXPECT_FALSE(event.starts_with("screen ")) << c.name << ": " << event;
    }
    for (const auto& [name, bytes] : kLastNight) {
      EXPECT_EQ(files.contents(name), bytes) << c.name << ": " << name;
    }
  }
}

// No bulletin, the extra ones included, may be a template or another
// bulletin; the run refuses it before it opens it.
TEST_F(Run, AnExtraBulletinIsHeldToTheSameFilesAsTheOthers) {
  const std::pair<std::map<int, std::string>, std::string> cases[] = {
      {{{kFirstPairValue, "T.ANS"}, {kFirstPairValue + 1, "OUT.ASC"}},
       "quorveld: OUT.ASC: cannot open for writing: it is the same file as the bulletin OUT.ASC\n"},
      {{{kFirstPairValue, "T.ANS"}, {kFirstPairValue + 1, "T.ANS"}},
       "quorveld: T.ANS: cannot open for writing: it is the template T.ANS\n"},
      {{{kAnsiTemplateValue, "T.ANS"}, {kAnsiPathValue, "T.ANS"}},
       "quorveld: T.ANS: cannot open for writing: it is the template T.ANS\n"},
      {{{kFirstPairValue, "T.ANS"},
        {kFirstPairValue + 1, "X.ANS"},
        {kFirstPairValue + 2, "T.ANS"},
        {kFirstPairValue + 3, "X.ANS"}},
       "quorveld: X.ANS: cannot open for writing: it is the same file as the bulletin X.ANS\n"},
      {{{kFirstPairValue, "T.ANS"}, {kFirstPairValue + 1, "QUORVELD.CFG"}},
       "quorveld: QUORVELD.CFG: cannot open for writing: it is the configuration file "
       "QUORVELD.CFG\n"},
  };
  for (const auto& [values, error] : cases) {
    start_over(config_file(values));
    files.add_file("T.ANS", "@INBOUND@\r\n");
    EXPECT_EQ(run_with(), 1) << error;
    EXPECT_EQ(errors, error);
    EXPECT_EQ(files.contents("T.ANS"), "@INBOUND@\r\n");
    EXPECT_FALSE(files.exists("X.ANS")) << error;
  }
}

// A pair of NONE and NONE ends the pairs: those after it are not read.
TEST_F(Run, NoneAndNoneEndTheExtraBulletins) {
  files.add_file("T.ANS", "@INBOUND@\r\n");
  files.add_file("QUORVELD.CFG",
                 config_file({{kFirstPairValue + 2, "T.ANS"}, {kFirstPairValue + 3, "X.ANS"}}));
  EXPECT_EQ(run_with(), 0) << errors;
  EXPECT_FALSE(files.exists("X.ANS"));
  EXPECT_EQ(std::count(files.events().begin(), files.events().end(), "template T.ANS"), 0);
}

// Every bulletin, the extra ones too, is replaced with the others or none
// is: a failure at any step of the replace puts last night's back.
TEST_F(Run, AnExtraBulletinIsReplacedWithTheOthersOrNotAtAll) {
  for (const char* failing : {"OUT.ANS", "X.ANS"}) {
    start_over(config_file({{kFirstPairValue, "T.ANS"}, {kFirstPairValue + 1, "X.ANS"}}));
    add_last_night();
    files.add_file("T.ANS", "@INBOUND@\r\n");
    files.add_file("X.ANS", "last night's extra");
    files.fail_writes(failing);
    EXPECT_EQ(run_with(), 1) << failing;
    for (const auto& [name, bytes] : kLastNight) {
      EXPECT_EQ(files.contents(name), bytes) << failing << ": " << name;
    }
    EXPECT_EQ(files.contents("X.ANS"), "last night's extra") << failing;
  }
}

TEST_F(Run, AMessageTooLongForItsRowStartsAtColumnOne) {
  const std::string path(60, 'p');
  files.add_file("QUORVELD.CFG", config_file({{kLogPathValue, path}}));
  EXPECT_EQ(run_with(), 1);
  std::string message = "Error Opening " + path + " file for Input ...... Aborting!";
  // What runs over into row 9 is wiped by the shut-down.
  EXPECT_EQ(console.screen().plain_text(), closing_screen({{8, message.substr(0, 79)}}));
}

}  // namespace
}  // namespace quorveld
