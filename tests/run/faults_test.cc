// The real program against the faults a sysop's machine can throw at it:
// files held by others, folders where files should be, a full disk, a log
// that grows or comes through a pipe, and a path too long for its row.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/config_file.h"
#include "support/program.h"
#include "support/screens.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only
using Names = std::vector<std::string>;

const std::string kLog =
    "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
    "  03:15:11  Netmail imported: 4\r\n"
    "+ 03:15:17  Exiting with errorlevel 0\r\n";

// The number on the netmail imported row (row 12) of an ASCII bulletin.
long long netmail_imported(const std::string& ascii) {
  std::size_t at = 0;
  for (int row = 1; row < 12; ++row) {
    at = ascii.find("\r\n", at) + 2;
  }
  std::string row = ascii.substr(at, ascii.find("\r\n", at) - at);
  return std::stoll(row.substr(11));
}

TEST(Faults, APathTooLongForItsRowRunsOnAndIsPartlyWiped) {
  ScratchFolder folder;
  const std::string path =
      std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(108, 'c');
  ASSERT_EQ(path.size(), 310u);
  ProgramResult result = folder.run({path});
  EXPECT_EQ(result.exit_code, 1);
  // 356 characters from column 1 of row 8; the shut-down clears row 9 and
  // writes the closing notice over rows 9 and 10.
  const std::string message = "Error Opening " + path + " file for Input ...... Aborting!";
  ASSERT_EQ(message.size(), 356u);
  EXPECT_EQ(result.output,
            closing_screen({{8, message.substr(0, 80)},
                            {10, kClosingSecondLine + message.substr(160 + 47, 80 - 47)},
                            {11, message.substr(240, 80)},
                            {12, message.substr(320)}}));
}

TEST(Faults, ALogThatGrowsWhileItIsReadIsReadToTheEndTheScanMeets) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  const std::string line = "  03:15:11  Netmail imported: 1\r\n";
  std::string log;
  const long long initial = 200000;
  for (long long i = 0; i < initial; ++i) {
    log += line;
  }
  folder.put("MAIL.LOG", log);

  std::atomic<bool> done = false;
  std::atomic<long long> appended = 0;
  std::thread writer([&] {
    int fd = ::open(folder.path("MAIL.LOG").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    while (!done && appended < 2000000) {
      if (::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
        ++appended;
      }
    }
    ::close(fd);
  });
  ProgramResult result = folder.run();
  done = true;
  writer.join();
  EXPECT_EQ(result.exit_code, 0);
  long long total = netmail_imported(folder.get("OUT.ASC"));
  EXPECT_GE(total, initial);
  EXPECT_LE(total, initial + appended);
}

TEST(Faults, ALogFedThroughAPipeIsReadToItsEnd) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  ASSERT_EQ(::mkfifo(folder.path("MAIL.LOG").c_str(), 0600), 0);
  std::thread feeder([&] {
    // Wait, for a bounded time, until the program opens the pipe for reading.
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 1000; ++tries) {
      fd = ::open(folder.path("MAIL.LOG").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    if (fd < 0) {
      return;
    }
    ::fcntl(fd, F_SETFL, 0);  // blocking writes from here on
    for (int run = 0; run < 50; ++run) {
      ::write(fd, kLog.data(), kLog.size() / 2);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ::write(fd, kLog.data() + kLog.size() / 2, kLog.size() - kLog.size() / 2);
    }
    ::close(fd);
  });
  ProgramResult result = folder.run();
  feeder.join();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, closing_screen());
  EXPECT_EQ(netmail_imported(folder.get("OUT.ASC")), 50 * 4);
}

}  // namespace
}  // namespace quorveld
