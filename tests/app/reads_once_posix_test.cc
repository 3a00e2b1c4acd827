// Every command reads its inputs once: strace sees one open of the
// configuration, one of the log and one of each template, in the program
// and in the preview program it hands --preview to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/config_file.h"
#include "support/fault_fixtures.h"
#include "support/lines.h"
#include "support/program.h"
#include "support/sanitizer.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

struct Opens {
  int config = 0;
  int log = 0;
  int ansi_template = 0;
  int extra_template = 0;
};

// The opens of the configuration, the log and the templates by the
// program, and by every program it starts, given `arguments` (shell words)
// in a folder of its own; the command must complete. The nights' template
// fills two extra bulletins, and is read once for both.
Opens opens_of(const std::string& arguments) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({{kAnsiTemplateValue, "T.ANS"},
                                          {kFirstPairValue, "NIGHTS.TPL"},
                                          {kFirstPairValue + 1, "NIGHTS.ANS"},
                                          {kFirstPairValue + 2, "NIGHTS.TPL"},
                                          {kFirstPairValue + 3, "NIGHTS.ASC"}}));
  folder.put("MAIL.LOG", kLog);
  folder.put("T.ANS", "@INBOUND-R6@\r\n");
  folder.put("NIGHTS.TPL", "@DAY1_DATE@ @DAY1_INBOUND_BAR-L10@\r\n");
  const std::string trace = folder.path() + ".trace";
  // A sanitizer's leak check traces the program itself, which it cannot do
  // while strace does.
  const std::string leak_check_off = kUnderSanitizer ? "export ASAN_OPTIONS=detect_leaks=0; " : "";
  int status =
      run_shell("cd " + quoted(folder.path()) + " && " + leak_check_off + "strace -f -qq -o " +
                quoted(trace) + " -e trace=open,openat,openat2,creat " + program_command() + " " +
                arguments + " </dev/null >/dev/null 2>&1");
  EXPECT_EQ(wait_status_words(status), "exit status 0") << arguments;
  Opens opens;
  for (const std::string& line : lines_of(read_whole_file(trace))) {
    opens.config += line.find("\"QUORVELD.CFG\"") != std::string::npos ? 1 : 0;
    opens.log += line.find("\"MAIL.LOG\"") != std::string::npos ? 1 : 0;
    opens.ansi_template += line.find("\"T.ANS\"") != std::string::npos ? 1 : 0;
    opens.extra_template += line.find("\"NIGHTS.TPL\"") != std::string::npos ? 1 : 0;
  }
  std::filesystem::remove(trace);
  return opens;
}

TEST(ReadsOnce, EveryCommandOpensTheConfigurationAndTheLogOnce) {
  if (std::string why = why_no_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const char* const commands[] = {"",
                                  "--check",
                                  "--days",
                                  "--json",
                                  "--days --output DAYS.TXT",
                                  "--json --since 2026-12-21 --by week"};
  for (const char* command : commands) {
    Opens opens = opens_of(command);
    EXPECT_EQ(opens.config, 1) << "quorveld " << command << ": the configuration";
    EXPECT_EQ(opens.log, 1) << "quorveld " << command << ": the log";
    EXPECT_EQ(opens.ansi_template, 1) << "quorveld " << command << ": the ANSI template";
    EXPECT_EQ(opens.extra_template, 1) << "quorveld " << command << ": the extra one";
  }
}

TEST(ReadsOnce, ThePreviewOpensTheConfigurationAndTheLogOnce) {
  if (std::string why = why_no_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  if (!std::filesystem::exists(std::filesystem::path(QUORVELD_BINARY).parent_path() /
                               "quorveld-preview")) {
    GTEST_SKIP() << "this build has no preview";
  }
  Opens opens = opens_of("--preview out");
  EXPECT_EQ(opens.config, 1) << "the configuration";
  EXPECT_EQ(opens.log, 1) << "the log";
  EXPECT_EQ(opens.ansi_template, 1) << "the ANSI template";
  EXPECT_EQ(opens.extra_template, 1) << "the extra one";
}

}  // namespace
}  // namespace quorveld
