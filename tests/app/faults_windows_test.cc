// The faults of faults_posix_test.cc that Windows cannot arrange, each with
// the reason; the faults both systems meet alike are in faults_test.cc.
#include <gtest/gtest.h>

namespace quorveld {
namespace {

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

}  // namespace
}  // namespace quorveld
