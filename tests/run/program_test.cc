// The real program, run as a sysop's batch job runs it.
#include <gtest/gtest.h>

#include "support/config_file.h"
#include "support/program.h"
#include "support/screens.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only
using Names = std::vector<std::string>;

// The tests start the program in scratch folders and judge it from outside, by its exit code, its
// output and the names and contents of the files left behind. The first works on a copy of the
// examples and the last in an empty folder; those between put down a configuration from
// config_file(), with chosen lines replaced, and this short log. Since closing_screen() supplies
// the expected final screen, a test adds just the rows that differ, keyed by row number.
const std::string kLog =
    "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
    "  03:15:11  Echomail imported: 131\r\n"
    "+ 03:15:17  Exiting with errorlevel 0\r\n";

TEST(Program, RunsTheBundledExample) {
  ScratchFolder folder;
  // The run gets its own copy, because it writes its bulletins beside the configuration and the
  // log.
  std::filesystem::copy(QUORVELD_EXAMPLES, folder.path(), std::filesystem::copy_options::recursive);
  ProgramResult result = folder.run({"QUORVELD.CFG"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, closing_screen());
  // Names is a vector, so the comparison covers order and length as well: an additional file left
  // in the folder fails it.
  EXPECT_EQ(folder.names(),
            (Names{"MAIL.LOG", "MAILSTAT.ANS", "MAILSTAT.ASC", "MAILSTAT.RIP", "QUORVELD.CFG"}));
  // The bulletins as they were checked by eye (rendered at 80 columns) when
  // they were recorded.
  for (const char* name : {"MAILSTAT.ANS", "MAILSTAT.ASC", "MAILSTAT.RIP"}) {
    // Binary mode keeps line ends and high characters as they are. A golden file that does not
    // open gives an empty expectation, which a bulletin with content then fails.
    std::ifstream golden(std::string(QUORVELD_GOLDEN) + "/" + name, std::ios::binary);
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(folder.get(name), expected.str()) << name;
  }
}

TEST(Program, WritesOnlyTheRipBulletinWhenOnlyThatIsOn) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({{kAnsiLine, "NONE"}, {kAsciiLine, "NONE"}}));
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = folder.run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, closing_screen());
  EXPECT_EQ(folder.names(), (Names{"MAIL.LOG", "OUT.RIP", "QUORVELD.CFG"}));
  // Just the opening commands are pinned here; the example above compares a RIP bulletin byte by
  // byte.
  EXPECT_TRUE(folder.get("OUT.RIP").starts_with("!|1K|*|w0010271610|W00|=00000001|S0101|"));
}

TEST(Program, AFullDiskEndsTheRunWithTheWriteMessage) {
  ScratchFolder folder;
  // On Linux /dev/full opens normally and refuses data with "no space left", so the failure comes
  // at the write and not at the open.
  folder.put("QUORVELD.CFG", config_file({{kAsciiLine, "/dev/full"}}));
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = folder.run();
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output,
            closing_screen({{8, at_column(12,
                                          "Error Writing /dev/full file for Output ...... "
                                          "Aborting!")}}));
  EXPECT_EQ(folder.names(), (Names{"MAIL.LOG", "OUT.ANS", "OUT.RIP", "QUORVELD.CFG"}));
  EXPECT_FALSE(folder.get("OUT.ANS").empty());
  EXPECT_EQ(folder.get("OUT.RIP"), "");
}

TEST(Program, FindsTheDefaultConfigurationWithNoneOrTwoArguments) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"a.cfg", "b.cfg"}}) {
    // A new folder for each argument list, so that bulletins from the first run cannot satisfy the
    // check on the second.
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file({{kRipLine, "NONE"}}));
    folder.put("MAIL.LOG", kLog);
    EXPECT_EQ(folder.run(arguments).exit_code, 0) << arguments.size() << " arguments";
    EXPECT_EQ(folder.names(), (Names{"MAIL.LOG", "OUT.ANS", "OUT.ASC", "QUORVELD.CFG"}));
  }
}

TEST(Program, EveryFailureEndsAsTheSysopExpects) {
  const std::string missing30 = "missing/configuration-file.cfg";
  // The column expected below depends on this length: 14 + 30 + 32 characters make a message of
  // 76, and 40 - 76 / 2 is column 2.
  ASSERT_EQ(missing30.size(), 30u);
  // config maps a configuration line to its replacement. An empty message_row means that the run
  // still ends with 1 but shows nothing on row 8.
  struct Case {
    const char* name;
    std::map<int, std::string> config;
    std::vector<std::string> arguments;
    Names names_after;
    std::string message_row;
  };
  // A message starts at column 40 minus half its length, rounded down. With NOLOG.LOG it has 55
  // characters, so 40 - 27 gives 13; with "." it has 47, so 40 - 23 gives 17.
  const Case cases[] = {
      {"configuration does not open (30 characters: column 2)",
       {},
       {missing30},
       {"MAIL.LOG", "QUORVELD.CFG"},
       at_column(2, "Error Opening " + missing30 + " file for Input ...... Aborting!")},
      {"log path NONE", {{kLogLine, "NONE"}}, {}, {"MAIL.LOG", "QUORVELD.CFG"}, ""},
      {"log does not open",
       {{kLogLine, "NOLOG.LOG"}},
       {},
       {"MAIL.LOG", "QUORVELD.CFG"},
       at_column(13, "Error Opening NOLOG.LOG file for Input ...... Aborting!")},
      {"log is a directory",
       {{kLogLine, "."}},
       {},
       {"MAIL.LOG", "QUORVELD.CFG"},
       at_column(17, "Error Opening . file for Input ...... Aborting!")},
      {"screen file in a missing folder",
       {{kAsciiLine, "gone/OUT.ASC"}},
       {},
       {"MAIL.LOG", "OUT.ANS", "QUORVELD.CFG"},
       at_column(11, "Error Opening gone/OUT.ASC file for Output ...... Aborting!")},
      {"all screen files NONE",
       {{kAnsiLine, "NONE"}, {kAsciiLine, "NONE"}, {kRipLine, "NONE"}},
       {},
       {"MAIL.LOG", "QUORVELD.CFG"},
       ""},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file(c.config));
    folder.put("MAIL.LOG", kLog);
    ProgramResult result = folder.run(c.arguments);
    EXPECT_EQ(result.exit_code, 1) << c.name;
    EXPECT_EQ(folder.names(), c.names_after) << c.name;
    std::map<int, std::string> extra;
    if (!c.message_row.empty()) {
      extra[8] = c.message_row;
    }
    EXPECT_EQ(result.output, closing_screen(extra)) << c.name;
    if (folder.exists("OUT.ANS")) {
      EXPECT_EQ(folder.get("OUT.ANS"), "") << c.name;
    }
  }
}

TEST(Program, AnswersHelpAndVersion) {
  ScratchFolder folder;
  ProgramResult version = folder.run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // The whole text is compared, so a new version number has to be entered here too.
  EXPECT_EQ(version.output, "QUORVELD 1.60\n");
  for (const char* help : {"-h", "--help"}) {
    ProgramResult usage = folder.run({help});
    EXPECT_EQ(usage.exit_code, 0) << help;
    EXPECT_TRUE(usage.output.starts_with("Usage: quorveld [CONFIG]\n")) << usage.output;
  }
  // Neither option needs a configuration, and neither leaves a file behind.
  EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace quorveld
