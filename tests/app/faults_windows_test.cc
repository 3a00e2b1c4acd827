// The faults of faults_posix_test.cc that Windows cannot arrange, each with
// the reason, and one that Windows meets its own way; the faults both
// systems meet alike are in faults_test.cc.
#include <gtest/gtest.h>

#include "support/config_file.h"
#include "support/fault_fixtures.h"
#include "support/program.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

TEST(FaultsOnWindows, ASymbolicLinkToTheLogIsRefusedToo) {
  GTEST_SKIP() << "symbolic links on Windows need a privilege a sysop's account rarely has; "
                  "hard links and other spellings are covered in faults_test.cc";
}

TEST(FaultsOnWindows, AReadErrorInTheLogLeavesLastNightsBulletins) {
  GTEST_SKIP() << "Windows has no pseudo-terminal to hang up half-way through a read; "
                  "a named pipe whose writer goes is the end of the log, not an error";
}

TEST(FaultsOnWindows, AFullDiskLeavesEvenTheBulletinBeingWrittenAsItWas) {
  GTEST_SKIP() << "a Windows program cannot make and mount a small disk; "
                  "the POSIX build runs this case";
}

// Windows has no SIGPIPE to end a program whose reader went away: the JSON
// that never reached its reader fails, as it would on a full disk.
TEST(FaultsOnWindows, OutputThatNeverReachesItsReaderFails) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = run_program_with_output_closed(folder, {"--json"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(result.errors.starts_with("quorveld: standard output: cannot write: "))
      << result.errors;
}

}  // namespace
}  // namespace quorveld
