// The run sequence, in memory: which files it touches in which order, what
// its status screen shows and which exit code it ends with.
#include "run/run.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The tests call run() in process with a recording console, an in-memory file system and a
// callback that gathers the error text. A test arranges its files and faults, calls run_with(),
// and then reads the exit code, the file events, the bulletins and the screen. Faults belong to
// the file system object, so they must be arranged after start_over(), which replaces it, and
// before run_with(). The console outlives start_over(); a test that judges a later run by its
// screen or its numbers has to assign a new one first.
const std::string& kLog = testing_support::kInboundNight;

class Run : public testing::Test {
 protected:
  void SetUp() override { start_over(); }

  // A memory file system again, with the configuration `config` and the log.
  void start_over(const std::string& config = config_file()) {
    // Assigning a new object drops the faults, links, files and events of an earlier run, which
    // lets one test go through several cases.
    files = MemoryFileSystem();
    files.add_file("QUORVELD.CFG", config);
    files.add_file("MAIL.LOG", kLog);
  }

  // Last night's bulletins beside them.
  void add_last_night() {
    // Call this after start_over(), which would remove the bulletins again. Without it the
    // bulletins are missing at the start, and the tests of a first run rely on that.
    for (const auto& [name, bytes] : kLastNight) {
      files.add_file(name, bytes);
    }
  }

  // Runs once and returns the exit code. The check on open files applies to failing runs as well,
  // so a path that gives up early must still close what it opened.
  int run_with(std::vector<std::string> arguments = {}) {
    // Cleared so that a second run in the same test is judged by its own errors. The callback adds
    // no line ends: the expected texts show that each line brings its own.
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
  // The order is the point: all three bulletins are opened before the first is staged, and all are
  // staged before the first is replaced. A failure up to that point has changed no bulletin.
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
  // The log row appears once, with #1, although the number on it moves on; later numbers are
  // recorded separately in console.numbers.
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
  // Entries 0 to 2 are the configuration, screen file and log steps, so entry 3 is the first
  // write. Bulletins set to NONE leave no status of their own.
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
  // Skips the configuration and log events. The stage of OUT.ASC is listed because the attempt is
  // recorded even though it fails; OUT.RIP is not staged after it, yet all three are closed.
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
  // Cuts off the five opening events and the three closes, leaving the steps between. OUT.ANS
  // comes first in the configuration but is written last here.
  EXPECT_EQ(Events(events.begin() + 5, events.end() - 3),
            (Events{"stage OUT.ASC", "stage OUT.RIP", "replace OUT.ASC", "replace OUT.RIP",
                    "write in place OUT.ANS"}));
  start_over();
  add_last_night();
  // Now the in-place bulletin fails, at a time when OUT.ANS and OUT.ASC have already been swapped
  // in. Both must go back to last night's content, and one error line is enough because nothing is
  // left changed.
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
    // A plain function pointer, so the lambdas in the table cannot capture anything; they work on
    // the file system passed to them.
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
         // Both are written in place, OUT.ANS first. When OUT.RIP fails, OUT.ANS already holds
         // tonight's bytes and has to be restored from its old content.
         files.keep_in_place("OUT.ANS");
         files.keep_in_place("OUT.RIP");
         files.fail_writes("OUT.RIP");
       },
       "quorveld: OUT.RIP: cannot write: No space left on device\n"},
      {"what cannot be undone goes last, after a swap that fails",
       [](MemoryFileSystem& files) {
         // Written in place and unreadable, OUT.ANS has no old content to restore from. It must
         // therefore wait until the others have succeeded: had it been written before the swap of
         // OUT.RIP failed, last night's bulletin would be lost.
         files.keep_in_place("OUT.ANS");
         files.deny_reading("OUT.ANS");
         files.fail_swap("OUT.RIP");
       },
       "quorveld: OUT.RIP: cannot write: Input/output error\n"},
      {"the swaps are on the disk before what cannot be undone",
       [](MemoryFileSystem& files) {
         // The same bulletin, but now the swaps succeed and the flush fails. OUT.ANS stays whole
         // only if the flush comes before its write.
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
  // With OUT.ASC missing, undoing its swap means removing the file again, not restoring old bytes.
  files.remove("OUT.ASC");
  for (const char* name : {"OUT.ANS", "OUT.RIP"}) {
    files.keep_in_place(name);
    files.deny_reading(name);
  }
  files.fail_writes("OUT.RIP");
  EXPECT_EQ(run_with(), 1);
  // The cause comes first, then a line for each bulletin in configuration order. OUT.ANS was
  // written before OUT.RIP failed and cannot go back; OUT.RIP failed with its old content intact.
  // The single-line errors in the test above are for runs where everything was put back.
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
  // The numbers of the first run, which end at 3, would otherwise stand before those of this one
  // and break the rising order checked below.
  console = RecordingConsole();
  run_with();
  // The scan reports its lines a block at a time, never fewer than before.
  ASSERT_FALSE(console.numbers.empty());
  for (std::size_t at = 1; at < console.numbers.size(); ++at) {
    // Compared as numbers, since as text "1000" would sort before "999". The check asks for a
    // strict rise but not for steps of one, because a block may hold many lines.
    ASSERT_LT(std::stoll(console.numbers[at - 1]), std::stoll(console.numbers[at])) << "at " << at;
  }
  EXPECT_EQ(console.numbers.back(), "1234");
}

// A read may wait (a stalled share, a pipe): whatever a console holds back
// must be on the screen before each one.
TEST_F(Run, FlushesTheConsoleBeforeEveryReadOfTheLog) {
  // 100000 lines of 9 bytes make 900000 bytes, a log long enough to show numbers moving between
  // the first flush and the last.
  std::string log;
  for (int line = 0; line < 100000; ++line) {
    log += "chatter\r\n";
  }
  files.add_file("MAIL.LOG", log);
  run_with();
  ASSERT_GE(console.flushed_numbers.size(), 2u) << "a read of data, then the read of the end";
  // The first flush finds the number from the opening status text, before any line has been
  // counted.
  EXPECT_EQ(console.flushed_numbers.front(), "1");
  EXPECT_EQ(console.flushed_numbers.back(), "100000") << "the end is read after the last line";
}

TEST_F(Run, AnEmptyLogLeavesTheFirstNumber) {
  files.add_file("MAIL.LOG", "");
  EXPECT_EQ(run_with(), 0);
  // No number is sent, so the screen keeps the #1 of the status text; an empty log is still a
  // success and gets its bulletins.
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
  // No file called none exists, so the run ends at opening the log, before any bulletin is
  // touched. That attempt is what shows the name was not taken as the NONE switch.
  files.add_file("other.cfg", config_file({{kLogPathValue, "none"}}));
  EXPECT_EQ(run_with({"other.cfg"}), 1);
  EXPECT_EQ(files.events(), (Events{"config other.cfg", "log none"}))
      << "lower-case none is a file name";
  // This also removes other.cfg, so neither of the two arguments names an existing file and the
  // run can succeed only with the default configuration.
  start_over();
  EXPECT_EQ(run_with({"other.cfg", "second"}), 0);
  EXPECT_EQ(files.events().front(), "config QUORVELD.CFG");
}

// Sets up a case of the shared failure table in memory.
void arrange(MemoryFileSystem& files, Arrange what) {
  // There is no default branch, so a compiler that checks enum switches can point out a newly
  // added case that has no arrangement here.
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
      // OUT.ANS is swapped in before OUT.ASC, so it is already replaced when the swap of OUT.ASC
      // fails. Putting it back is then the second failure.
      files.fail_swap("OUT.ASC");
      files.fail_put_back("OUT.ANS");
      break;
    case Arrange::kFileSizeLimit:
      // The second argument sets the cause that is reported; without it the tests above get "No
      // space left on device".
      files.fail_writes("OUT.ANS", "File too large");
      break;
  }
}

TEST_F(Run, EveryFailureEndsWithItsMessageItsCauseAndOne) {
  for (const FailureCase& failure : kFailureCases) {
    start_over(config_file(failure.config));
    add_last_night();
    // Imitates the real device, which can be written only in place and refuses the data. It is set
    // up for every case, and does nothing where the configuration does not name it.
    files.keep_in_place("/dev/full");
    files.fail_writes("/dev/full");
    arrange(files, failure.arrange);
    // Bells and screen rows would otherwise carry over from one case to the next.
    console = RecordingConsole();
    EXPECT_EQ(run_with(failure.arguments), 1) << failure.name;
    std::map<int, std::string> extra;
    if (!failure.message_row.empty()) {
      extra[8] = failure.message_row;
    }
    EXPECT_EQ(console.screen().plain_text(), closing_screen(extra)) << failure.name;
    // A failure that shows a message rings twice; one without a message, which still exits with 1,
    // is silent.
    EXPECT_EQ(console.screen().bells(), failure.message_row.empty() ? 0 : 2) << failure.name;
    EXPECT_EQ(errors, failure.error_line) << failure.name;
    for (const auto& [name, bytes] : kLastNight) {
      // The comparison works both ways: a bulletin listed as rewritten must really differ from
      // last night's, and one not listed must be unchanged.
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
  // Makes ./MAIL.LOG a second name for the log itself. The two paths differ as text, so comparing
  // the strings would miss it, and writing the bulletin would overwrite the log.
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
  // OUT.RIP is opened last, so the other two have been opened by the time this fails. They were
  // missing before the run and must still be missing after it.
  files.lock_elsewhere("OUT.RIP");
  EXPECT_EQ(run_with(), 1);
  EXPECT_FALSE(files.exists("OUT.ANS"));
  EXPECT_FALSE(files.exists("OUT.ASC"));
}

TEST_F(Run, AMessageTooLongForItsRowStartsAtColumnOne) {
  // The message has 14 + 60 + 32 = 106 characters, more than the 80 of a row, so centring it would
  // give a column before the first.
  const std::string path(60, 'p');
  files.add_file("QUORVELD.CFG", config_file({{kLogPathValue, path}}));
  EXPECT_EQ(run_with(), 1);
  std::string message = "Error Opening " + path + " file for Input ...... Aborting!";
  // What runs over into row 9 is wiped by the shut-down.
  EXPECT_EQ(console.screen().plain_text(), closing_screen({{8, message.substr(0, 79)}}));
}

}  // namespace
}  // namespace quorveld
