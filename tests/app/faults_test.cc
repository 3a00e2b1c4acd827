// The real program against the faults a sysop's machine can throw at it:
// bulletins that name the files the run reads, a log that cannot be read to
// its end, a full disk, two runs at once, a log that grows or comes through a
// pipe, and a path too long for its row.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <pty.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "support/config_file.h"
#include "support/fault_fixtures.h"
#include "support/program.h"
#include "support/screens.h"

namespace quorveld {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif
#else
constexpr bool kUnderSanitizer = false;
#endif

using namespace testing_support;  // NOLINT: test helpers only
using Names = std::vector<std::string>;

// Every way of naming the log or the configuration as a bulletin is refused
// before anything is written, and both stay byte for byte as they were.
TEST(Faults, ABulletinNeverReplacesTheLogOrTheConfiguration) {
  struct Case {
    const char* name;
    const char* bulletin;  // the path given as the ASCII bulletin
    const char* refusal;   // the reason on standard error
  };
  const Case cases[] = {
      {"the log", "MAIL.LOG", "it is the log MAIL.LOG"},
      {"the log with ./", "./MAIL.LOG", "it is the log MAIL.LOG"},
      {"a symbolic link to the log", "SOFT.LOG", "it is the log MAIL.LOG"},
      {"a hard link to the log", "HARD.LOG", "it is the log MAIL.LOG"},
      {"the configuration", "QUORVELD.CFG", "it is the configuration file QUORVELD.CFG"},
      {"the configuration with ./", "./QUORVELD.CFG", "it is the configuration file QUORVELD.CFG"},
      {"a symbolic link to the configuration", "SOFT.CFG",
       "it is the configuration file QUORVELD.CFG"},
      {"a hard link to the configuration", "HARD.CFG", "it is the configuration file QUORVELD.CFG"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    const std::string config = config_file({{kAsciiPathValue, c.bulletin}});
    folder.put("QUORVELD.CFG", config);
    folder.put("MAIL.LOG", kLog);
    put_last_night(folder);
    ASSERT_EQ(::symlink("MAIL.LOG", folder.path("SOFT.LOG").c_str()), 0);
    ASSERT_EQ(::link(folder.path("MAIL.LOG").c_str(), folder.path("HARD.LOG").c_str()), 0);
    ASSERT_EQ(::symlink("QUORVELD.CFG", folder.path("SOFT.CFG").c_str()), 0);
    ASSERT_EQ(::link(folder.path("QUORVELD.CFG").c_str(), folder.path("HARD.CFG").c_str()), 0);
    ProgramResult result = run_program(folder);
    EXPECT_EQ(result.exit_code, 1) << c.name;
    EXPECT_EQ(result.errors, "quorveld: " + std::string(c.bulletin) +
                                 ": cannot open for writing: " + c.refusal + "\n")
        << c.name;
    EXPECT_EQ(folder.get("MAIL.LOG"), kLog) << c.name;
    EXPECT_EQ(folder.get("QUORVELD.CFG"), config) << c.name;
    expect_last_night(folder, c.name);
  }
}

// A pseudo-terminal whose other end closes gives the run a real read error
// half-way through its log.
TEST(Faults, AReadErrorInTheLogLeavesLastNightsBulletins) {
  int master = -1, slave = -1;
  char name[64];
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  // The run must not hold the other end open itself.
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  struct termios raw;
  ASSERT_EQ(::tcgetattr(slave, &raw), 0);
  ::cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);

  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({{kLogPathValue, name}}));
  put_last_night(folder);
  std::thread feeder([&] {
    const std::string first = "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\n";
    ::write(master, first.data(), first.size());
    // Wait, for a bounded time, until the run has read it, then hang up.
    int waiting = 1;
    for (int tries = 0; waiting > 0 && tries < 1000; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ::ioctl(slave, FIONREAD, &waiting);
    }
    // Give the run time to wait in its next read: a read that starts only
    // after the hang-up has gone through sees the end of the file instead of
    // the error (as under an emulator, which is slower to come back).
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(master);
  });
  ProgramResult result = run_program(folder);
  feeder.join();
  ::close(slave);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.errors,
            "quorveld: " + std::string(name) + ": cannot read: Input/output error\n");
  expect_last_night(folder, "read error");
}

// A disk too full for the new ANSI bulletin, which needs more of it than last
// night's held: the space is reserved before anything is written, so even
// that bulletin keeps last night's bytes. A small disk of 1 KiB blocks is
// needed for that, as every bulletin fits in one page of a tmpfs.
TEST(Faults, AFullDiskLeavesEvenTheBulletinBeingWrittenAsItWas) {
  ScratchFolder folder;
  const std::string image = folder.path("disk.img"), disk = folder.path("disk");
  ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
  const std::string make =
      "truncate -s 1M '" + image + "' && mkfs.ext4 -q -b 1024 -O ^has_journal '" + image +
      "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + disk + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) {
    GTEST_SKIP() << "cannot make and mount a small disk here (needs root and a loop device)";
  }
  folder.put("disk/OUT.ANS", "last night's ANSI");
  // Fill the disk to the last byte.
  int filler = ::open(folder.path("disk/FILLER").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const std::string block(512, 'x');
  while (filler >= 0 && ::write(filler, block.data(), block.size()) > 0) {
  }
  while (filler >= 0 && ::write(filler, block.data(), 1) > 0) {
  }
  ::close(filler);
  folder.put("QUORVELD.CFG", config_file({{kAnsiPathValue, "disk/OUT.ANS"}}));
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = run_program(folder);
  std::string ansi = folder.get("disk/OUT.ANS");
  ::umount(disk.c_str());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.errors, "quorveld: disk/OUT.ANS: cannot write: No space left on device\n");
  EXPECT_EQ(ansi, "last night's ANSI");
  EXPECT_EQ(folder.get("OUT.ASC"), "") << "opened, not yet written";
}

// Two runs at once on the same bulletins, with different titles: every
// bulletin afterwards is whole, one run's or the other's or last night's.
TEST(Faults, TwoRunsAtOnceNeverLeaveAnEmptyOrMixedBulletin) {
  ScratchFolder folder;
  folder.put("MAIL.LOG", kLog);
  folder.put("A.CFG", config_file({{kTitle1Value, "Run A"}}));
  folder.put("B.CFG", config_file({{kTitle1Value, "Run B"}}));
  std::map<std::string, std::set<std::string>> allowed;
  for (const char* config : {"A.CFG", "B.CFG"}) {
    ASSERT_EQ(run_program(folder, {config}).exit_code, 0);
    for (const auto& [name, bytes] : kLastNight) {
      allowed[name].insert(folder.get(name));
    }
  }
  for (const auto& [name, bytes] : kLastNight) {
    allowed[name].insert(bytes);
  }
  for (int round = 0; round < 25; ++round) {
    put_last_night(folder);
    std::thread other([&] { run_program(folder, {"B.CFG"}); });
    run_program(folder, {"A.CFG"});
    other.join();
    for (const auto& [name, bytes] : kLastNight) {
      EXPECT_EQ(allowed[name].count(folder.get(name)), 1u) << "round " << round << ": " << name;
    }
  }
}

TEST(Faults, AClosedPipeOnStandardOutputDoesNotChangeTheExitCode) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  // The program (after its emulator in a cross build) comes in as "$@".
  std::string command = "cd '" + folder.path() +
                        "' && bash -c '\"$@\" </dev/null | true; exit ${PIPESTATUS[0]}' bash " +
                        program_command() + " 2>/dev/null";
  int status = run_shell(command);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The program started in the background in `folder` through the shell, so
// that `limits` (shell words such as "ulimit -v 4000;") apply to it alone;
// its standard output and error go to files beside the folder.
class Started {
 public:
  explicit Started(const ScratchFolder& folder, const std::string& limits = "")
      : output_(folder.path() + ".out"),
        errors_(folder.path() + ".err"),
        program_("cd '" + folder.path() + "' && " + limits + " exec " + program_command() +
                     " </dev/null >'" + output_ + "' 2>'" + errors_ + "'",
                 false) {}
  ~Started() {
    program_.wait();
    std::filesystem::remove(output_);
    std::filesystem::remove(errors_);
  }

  pid_t pid() const { return program_.pid(); }
  // Waits for the program to end and returns its wait status (-1 when it
  // did not end in time).
  int wait() { return program_.wait(); }
  // Whether the program has ended, without waiting for it.
  bool ended() const {
    siginfo_t info = {};
    return ::waitid(P_PID, static_cast<id_t>(pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid();
  }
  std::string errors() const {
    std::ifstream in(errors_, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

 private:
  std::string output_;
  std::string errors_;
  StartedCommand program_;
};

// Opens the FIFO at `path` for writing once `program` has opened it for
// reading; -1 when the program ends first or the time limit passes.
int open_for_writing_when_read(const std::string& path, const Started& program) {
  const auto deadline = std::chrono::steady_clock::now() + kProgramTimeLimit;
  while (std::chrono::steady_clock::now() < deadline && !program.ended()) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, 0);  // blocking writes from here on
      return fd;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return -1;
}

// A run interrupted while it waits for its log (a FIFO whose writer has gone
// quiet) ends at once with the exit code a shell expects, and changes no
// bulletin.
TEST(Faults, AnInterruptedRunLeavesLastNightsBulletins) {
  const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& [signal, exit_code] : cases) {
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file());
    put_last_night(folder);
    ASSERT_EQ(::mkfifo(folder.path("MAIL.LOG").c_str(), 0600), 0);
    Started program(folder);
    int writer = open_for_writing_when_read(folder.path("MAIL.LOG"), program);
    ASSERT_GE(writer, 0) << "signal " << signal
                         << ": the run never opened its log: " << program.errors();
    ASSERT_EQ(::write(writer, kLog.data(), kLog.size()), static_cast<ssize_t>(kLog.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(program.pid(), signal);
    int status = program.wait();
    ::close(writer);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal;
    EXPECT_EQ(WEXITSTATUS(status), exit_code) << "signal " << signal;
    expect_last_night(folder, "signal " + std::to_string(signal));
  }
}

// However little memory the run is given, it either completes or fails
// cleanly: never a crash, never a bulletin changed by a failed run.
TEST(Faults, RunningOutOfMemoryFailsCleanly) {
  if (std::string(QUORVELD_EMULATOR).size() > 0 || kUnderSanitizer) {
    GTEST_SKIP() << "an address-space limit means nothing under an emulator or a sanitizer";
  }
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  int out_of_memory = 0;
  for (int kilobytes = 2048; kilobytes <= 6144; kilobytes += 32) {
    put_last_night(folder);
    Started program(folder, "ulimit -v " + std::to_string(kilobytes) + ";");
    int status = program.wait();
    ASSERT_TRUE(WIFEXITED(status)) << kilobytes << " KiB: killed by signal " << WTERMSIG(status);
    int code = WEXITSTATUS(status);
    if (code == 127) {
      continue;  // too little even to load the program
    }
    ASSERT_TRUE(code == 0 || code == 1) << kilobytes << " KiB: exit code " << code;
    if (code == 1) {
      ++out_of_memory;
      EXPECT_EQ(program.errors(), "quorveld: out of memory\n") << kilobytes << " KiB";
      expect_last_night(folder, std::to_string(kilobytes) + " KiB");
    }
  }
  EXPECT_GT(out_of_memory, 0) << "no limit between 2 and 6 MiB ran out of memory";
}

// A terminal that is not set to UTF-8 reads 0x80 to 0x9F as C1 controls
// (0x9B as ESC [): a path's C1 bytes show as "?" on row 8 and on standard
// error, as C0 controls do.
TEST(Faults, C1BytesOfAPathNeverReachTheTerminal) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({{kLogPathValue,
                                           "M\x9ALLER\x9B"
                                           "2J.LOG"}}));
  ProgramResult result = run_program(folder);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output,
            closing_screen({{8, at_column(11,
                                          "Error Opening M?LLER?2J.LOG file for Input ...... "
                                          "Aborting!")}}));
  EXPECT_EQ(result.errors,
            "quorveld: M?LLER?2J.LOG: cannot open for reading: No such file or directory\n");
}

TEST(Faults, APathTooLongForItsRowRunsOnAndIsPartlyWiped) {
  ScratchFolder folder;
  const std::string path =
      std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(108, 'c');
  ASSERT_EQ(path.size(), 310u);
  ProgramResult result = run_program(folder, {path});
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
  ProgramResult result = run_program(folder);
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
  ProgramResult result = run_program(folder);
  feeder.join();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, closing_screen());
  EXPECT_EQ(netmail_imported(folder.get("OUT.ASC")), 50 * 4);
}

}  // namespace
}  // namespace quorveld
