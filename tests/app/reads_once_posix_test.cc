// Every command reads its inputs once: strace sees one open of the
// configuration and one of the log, in the program and in the preview
// program it hands --preview to.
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
};

// The opens of the configuration and the log by the program, and by every
// program it starts, given `arguments` (shell words) in a folder of its
// own; the command must complete.
Opens opens_of(const std::string& arguments) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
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
}

}  // namespace
}  // namespace quorveld
