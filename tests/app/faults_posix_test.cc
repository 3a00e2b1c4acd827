// The real program against the faults only a POSIX system can arrange (the
// others are in faults_test.cc): a log that cannot be read to its end, a
// full disk, interrupts, and too little memory.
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
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "check/report_lines.h"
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

// A pseudo-terminal whose other end closes gives the run a real read error
// half-way through its log.
TEST(FaultsOnPosix, AReadErrorInTheLogLeavesLastNightsBulletins) {
  int master = -1, slave = -1;
  char name[64];
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    GTEST_SKIP() << "no pseudo-terminal can be opened here (is /dev/pts mounted?): "
                 << std::strerror(errno);
  }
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
    EXPECT_EQ(::write(master, first.data(), first.size()), static_cast<ssize_t>(first.size()));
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

// The output of a shell command line, its standard error included, without
// the last line end; sets `*status` to its wait status.
std::string output_of(const std::string& command, int* status) {
  StartedCommand started(command + " 2>&1", true);
  *status = started.wait();
  std::string output = started.output();
  while (!output.empty() && output.back() == '\n') {
    output.pop_back();
  }
  return output;
}

// Makes a small ext4 disk of 1 KiB blocks in the file `image` and mounts it
// on the folder `disk`; empty when it is mounted, else why it is not: the
// test skips with that, naming what the machine lacks.
std::string mount_small_disk(const std::string& image, const std::string& disk) {
  if (::geteuid() != 0) {
    return "mounting a small disk needs root";
  }
  int status = 0;
  output_of("command -v mkfs.ext4", &status);
  if (status != 0) {
    return "mkfs.ext4 is not installed (Debian package e2fsprogs)";
  }
  std::string said = output_of("truncate -s 1M " + quoted(image) +
                                   " && mkfs.ext4 -q -b 1024 -O ^has_journal " + quoted(image),
                               &status);
  if (status != 0) {
    return "mkfs.ext4 cannot make a small disk here (" + wait_status_words(status) + "): " + said;
  }
  said = output_of("mount -o loop " + quoted(image) + " " + quoted(disk), &status);
  if (status != 0) {
    return "cannot mount a small disk on a loop device here (" + wait_status_words(status) +
           "): " + said;
  }
  return "";
}

// A disk too full for the new ANSI bulletin, which needs more of it than last
// night's held: the space is reserved before anything is written, so even
// that bulletin keeps last night's bytes: its staged file fails to be
// written. A small disk of 1 KiB blocks is
// needed for that, as every bulletin fits in one page of a tmpfs.
TEST(FaultsOnPosix, AFullDiskLeavesEvenTheBulletinBeingWrittenAsItWas) {
  ScratchFolder folder;
  const std::string image = folder.path("disk.img"), disk = folder.path("disk");
  ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
  if (std::string why_not = mount_small_disk(image, disk); !why_not.empty()) {
    GTEST_SKIP() << why_not;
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
  EXPECT_FALSE(folder.exists("OUT.ASC")) << "created by the failed run, and removed again";
  EXPECT_EQ(staged_files_in(folder), Names{});
}

// The program started in the background in `folder` through the shell, so
// that `limits` (shell words such as "ulimit -v 4000;") apply to it alone,
// with `arguments` (shell words) and, before it, `tracer` (shell words that
// start a program that starts it); its standard output and error go to
// files beside the folder.
struct Start {
  std::string limits = "";
  std::string arguments = "";
  std::string tracer = "";
};

class Started {
 public:
  explicit Started(const ScratchFolder& folder, const Start& start = {})
      : output_(folder.path() + ".out"),
        errors_(folder.path() + ".err"),
        program_("cd '" + folder.path() + "' && " + start.limits + " exec " + start.tracer + " " +
                     program_command() + " " + start.arguments + " </dev/null >'" + output_ +
                     "' 2>'" + errors_ + "'",
                 false) {}
  ~Started() {
    program_.wait();
    std::filesystem::remove(output_);
    std::filesystem::remove(errors_);
  }

  pid_t pid() const { return program_.pid(); }
  // Sends `signal` to the program while the test still holds it; false, and
  // nothing sent, once it has ended.
  bool signal(int signal) const { return program_.signal(signal); }
  // The same for the program under a tracer, the tracer's only child.
  bool signal_traced(int signal) const { return program_.signal_its_child(signal); }
  // Waits for the program to end, within the time limit, and returns its
  // wait status (-1 when it did not end in time, and the test fails).
  int wait() { return program_.wait(); }
  std::string errors() const { return read_whole_file(errors_); }
  // Whether the program has ended, without waiting for it or reaping it.
  bool ended() const {
    siginfo_t info = {};
    return ::waitid(P_PID, static_cast<id_t>(pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid();
  }

 private:
  std::string output_;
  std::string errors_;
  StartedCommand program_;
};

// Waits, at most 10 s, until `done` says yes.
template <typename Condition>
bool wait_until(Condition done) {
  for (int tries = 0; tries < 1000; ++tries) {
    if (done()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Opens the FIFO at `path` for writing once `program` has opened it for
// reading; -1 when the program ends first or 10 s pass. A plain open would
// wait for ever for a run that never opens its log.
int open_for_writing_when_read(const std::string& path, const Started& program) {
  int fd = -1;
  wait_until([&] {
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0 || program.ended();
  });
  if (fd >= 0) {
    ::fcntl(fd, F_SETFL, 0);  // blocking writes from here on
  }
  return fd;
}

// Whether the process `pid` has the file at `path` open, as /proc tells;
// looking takes no lock the program could meet.
bool has_open(pid_t pid, const std::string& path) {
  std::error_code error;
  const std::string wanted = std::filesystem::canonical(path, error).string();
  for (const auto& fd :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    if (std::filesystem::read_symlink(fd.path(), error).string() == wanted) {
      return true;
    }
  }
  return false;
}

// A run interrupted while it waits for its log (a FIFO whose writer has gone
// quiet), its bulletins held, ends at once with the exit code a shell
// expects, changes no bulletin, and makes none that was missing (NEW.RIP).
TEST(FaultsOnPosix, AnInterruptedRunLeavesLastNightsBulletins) {
  const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& [signal, exit_code] : cases) {
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file({{kRipPathValue, "NEW.RIP"}}));
    put_last_night(folder);
    ASSERT_EQ(::mkfifo(folder.path("MAIL.LOG").c_str(), 0600), 0);
    Started program(folder);
    int writer = open_for_writing_when_read(folder.path("MAIL.LOG"), program);
    ASSERT_GE(writer, 0) << "signal " << signal
                         << ": the run never opened its log: " << program.errors();
    ASSERT_EQ(::write(writer, kLog.data(), kLog.size()), static_cast<ssize_t>(kLog.size()));
    EXPECT_TRUE(wait_until([&] { return has_open(program.pid(), folder.path("OUT.ASC")); }))
        << "signal " << signal;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(program.signal(signal)) << "signal " << signal << ": the run had ended";
    int status = program.wait();
    ::close(writer);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal;
    EXPECT_EQ(WEXITSTATUS(status), exit_code) << "signal " << signal;
    expect_last_night(folder, "signal " + std::to_string(signal));
    EXPECT_FALSE(folder.exists("NEW.RIP")) << "signal " << signal;
  }
}

// Whether strace can run a program here and delay its system calls, and the
// program under it can be signalled; the reason to skip when not.
std::string why_no_strace() {
  if (!std::string(QUORVELD_EMULATOR).empty()) {
    return "strace would delay the emulator's calls, not the program's";
  }
  if (std::system("strace -o /dev/null -e trace=none -e inject=getpid:delay_exit=1 true "
                  ">/dev/null 2>&1") != 0) {
    return "strace is missing or cannot trace here";
  }
  if (!has_pidfds()) {
    return "the program under strace is signalled through a pidfd, which needs Linux 5.3 or "
           "newer";
  }
  return "";
}

// The strace words that make each of `calls` take `milliseconds` longer.
std::string stretched(const std::string& calls, int milliseconds) {
  return "strace -f -o /dev/null -e trace=" + calls + " -e inject=" + calls +
         ":delay_exit=" + std::to_string(milliseconds * 1000);
}

// The bulletins of a complete run in `folder`, by name.
std::map<std::string, std::string> tonights(const ScratchFolder& folder) {
  EXPECT_EQ(run_program(folder).exit_code, 0);
  std::map<std::string, std::string> bulletins;
  for (const auto& [name, bytes] : kLastNight) {
    bulletins[name] = folder.get(name);
  }
  return bulletins;
}

// A run killed outright (the OOM killer, a supervisor) at any moment of the
// replace step, stretched by delaying its flushes and renames, leaves each
// bulletin whole, last night's or tonight's; the next run removes what the
// killed one left of its staged files.
TEST(FaultsOnPosix, SigkillWhileTheBulletinsAreReplacedLeavesEachWhole) {
  if (std::string why = why_no_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  const std::map<std::string, std::string> tonight = tonights(folder);
  std::set<std::string> mixes;
  for (int moment = 0; moment < 10; ++moment) {
    put_last_night(folder);
    Started program(folder, {.tracer = stretched("fsync,renameat2", 60)});
    ASSERT_TRUE(wait_until([&] { return !staged_files_in(folder).empty(); })) << moment;
    std::this_thread::sleep_for(std::chrono::milliseconds(60 * moment));
    // A run that ended before its moment came is not signalled: its
    // bulletins are all tonight's, which the check below allows.
    program.signal_traced(SIGKILL);
    program.wait();
    std::string mix;
    for (const auto& [name, bytes] : kLastNight) {
      std::string now = folder.get(name);
      EXPECT_TRUE(now == bytes || now == tonight.at(name)) << "moment " << moment << ": " << name;
      mix += now == bytes ? "old " : "new ";
    }
    mixes.insert(mix);
  }
  std::printf("[          ] seen after SIGKILL:");
  for (const std::string& mix : mixes) {
    std::printf(" [%s]", mix.c_str());
  }
  std::printf("\n");
  EXPECT_EQ(run_program(folder).exit_code, 0);
  EXPECT_EQ(staged_files_in(folder), Names{}) << "the next run removes the leftovers";
}

// An interrupt while the staged files are renamed over the bulletins waits
// until every rename is done: every bulletin is tonight's, and the run ends
// with the interrupt's exit code.
TEST(FaultsOnPosix, AnInterruptDuringTheRenamesWaitsUntilEveryBulletinIsNew) {
  if (std::string why = why_no_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  const std::map<std::string, std::string> tonight = tonights(folder);
  put_last_night(folder);
  Started program(folder, {.tracer = stretched("renameat2", 200)});
  ASSERT_TRUE(wait_until([&] { return folder.get("OUT.ANS") == tonight.at("OUT.ANS"); }));
  ASSERT_TRUE(program.signal_traced(SIGTERM)) << "the run ended before the signal";
  int status = program.wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  for (const auto& [name, bytes] : tonight) {
    EXPECT_EQ(folder.get(name), bytes) << name;
  }
  EXPECT_EQ(staged_files_in(folder), Names{});
}

// In a folder everyone may write to, a link made by another account as a
// folder on the way is refused, so a root job never writes where it leads;
// a link the sysop made to a bulletin elsewhere is followed, and the file it
// leads to replaced, the link kept.
TEST(FaultsOnPosix, LinksOnTheWayToABulletinKeepToTheLinkRule) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root to make a link owned by another account";
  }
  ScratchFolder folder;
  folder.put("MAIL.LOG", kLog);
  for (const char* made : {"ww", "victim", "elsewhere"}) {
    ASSERT_EQ(::mkdir(folder.path(made).c_str(), 0755), 0);
  }
  ASSERT_EQ(::chmod(folder.path("ww").c_str(), 0777), 0);
  folder.put("victim/OUT.ASC", "precious");
  ASSERT_EQ(::symlink("../victim", folder.path("ww/screens").c_str()), 0);
  ASSERT_EQ(::lchown(folder.path("ww/screens").c_str(), 4321, 4321), 0);
  folder.put("PLANTED.CFG", config_file({{kAsciiPathValue, "ww/screens/OUT.ASC"}}));
  ProgramResult planted = run_program(folder, {"PLANTED.CFG"});
  EXPECT_EQ(planted.exit_code, 1);
  EXPECT_EQ(planted.errors,
            "quorveld: ww/screens/OUT.ASC: cannot open for writing: a symbolic link in a folder "
            "others may write to, made by neither you nor the folder's owner\n");
  EXPECT_EQ(folder.get("victim/OUT.ASC"), "precious");
  // The check says what the run does, in its words.
  ProgramResult check = run_program(folder, {"--check", "PLANTED.CFG"});
  EXPECT_EQ(check.exit_code, 2);
  EXPECT_NE(as_one_line(check.output)
                .find("ASCII ww/screens/OUT.ASC: would fail to open: a symbolic link in a "
                      "folder others may write to, made by neither you nor the folder's owner"),
            std::string::npos)
      << check.output;

  folder.put("elsewhere/MAILSTAT.ASC", "last night's");
  ASSERT_EQ(::symlink("elsewhere/MAILSTAT.ASC", folder.path("OUT.ASC").c_str()), 0);
  folder.put("OWN.CFG", config_file());
  ASSERT_EQ(run_program(folder, {"OWN.CFG"}).exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path("OUT.ASC")));
  EXPECT_EQ(netmail_imported(folder.get("elsewhere/MAILSTAT.ASC")), 4);
}

// However little memory the run, the check or the preview is given, each
// either completes or fails cleanly: never an abort or a crash, never a
// bulletin changed by a failed run. The interesting limits lie just below
// the least a complete run needs, found by bisection; a few coarser ones
// below that cover the rest.
// The least address space, in KiB, under which `quorveld --version` runs
// to its end, found by bisection.
int least_that_starts() {
  ScratchFolder folder;
  auto starts_under = [&](int kilobytes) {
    Started program(folder, {.limits = "ulimit -v " + std::to_string(kilobytes) + ";",
                             .arguments = "--version"});
    int status = program.wait();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  int fails = 64, starts = 1 << 20;
  while (starts - fails > 8) {
    int middle = (fails + starts) / 2;
    (starts_under(middle) ? starts : fails) = middle;
  }
  return starts;
}

TEST(FaultsOnPosix, RunningOutOfMemoryFailsCleanly) {
  if (std::string(QUORVELD_EMULATOR).size() > 0 || kUnderSanitizer) {
    GTEST_SKIP() << "an address-space limit means nothing under an emulator or a sanitizer";
  }
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  const std::string preview = folder.path("preview");
  bool has_preview = run_program(folder, {"--preview", preview}).exit_code == 0;
  struct Mode {
    const char* name;
    std::string arguments;
  };
  std::vector<Mode> modes = {{"the run", "QUORVELD.CFG"}, {"--check", "--check QUORVELD.CFG"}};
  if (has_preview) {
    modes.push_back({"--preview", "--preview '" + preview + "' QUORVELD.CFG"});
  }
  for (const Mode& mode : modes) {
    int out_of_memory = 0;
    // The exit code under `kilobytes`, checked.
    auto run_under = [&](int kilobytes) {
      put_last_night(folder);
      Started program(folder, {.limits = "ulimit -v " + std::to_string(kilobytes) + ";",
                               .arguments = mode.arguments});
      int status = program.wait();
      const std::string where = std::string(mode.name) + ", " + std::to_string(kilobytes) + " KiB";
      EXPECT_TRUE(WIFEXITED(status)) << where << ": killed by signal " << WTERMSIG(status);
      int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      EXPECT_TRUE(code == 0 || code == 1 || code == 127) << where << ": exit code " << code;
      if (code == 1) {
        ++out_of_memory;
        // The preview's libraries may warn first; the last line is the
        // program's.
        const std::string errors = program.errors();
        std::size_t last = errors.rfind('\n', errors.size() >= 2 ? errors.size() - 2 : 0);
        last = last == std::string::npos ? 0 : last + 1;
        EXPECT_TRUE(errors.substr(last).starts_with("quorveld: ")) << where << ": " << errors;
        EXPECT_EQ(program.errors().find("terminate called"), std::string::npos) << where;
        expect_last_night(folder, where);
        EXPECT_EQ(staged_files_in(folder), Names{}) << where;
      }
      return code;
    };
    // Below the least that lets the program print its version, the system
    // cannot map the binary at all (a Debug build's is larger), and what
    // happens there is not the program's doing.
    const int starts = least_that_starts();
    int fails = starts, completes = 1 << 20;
    ASSERT_EQ(run_under(completes), 0) << mode.name;
    while (completes - fails > 8) {
      int middle = (fails + completes) / 2;
      (run_under(middle) == 0 ? completes : fails) = middle;
    }
    for (int kilobytes = completes - 8; kilobytes > completes - 8 * 48 && kilobytes > starts;
         kilobytes -= 8) {
      run_under(kilobytes);
    }
    for (int kilobytes = starts; kilobytes < completes;
         kilobytes += (completes - starts) / 16 + 1) {
      run_under(kilobytes);
    }
    EXPECT_GT(out_of_memory, 0) << mode.name << ": no limit ran out of memory";
  }
}

// A terminal that is not set to UTF-8 reads 0x80 to 0x9F as C1 controls
// (0x9B as ESC [): a path's C1 bytes show as "?" on row 8 and on standard
// error, as C0 controls do.
TEST(FaultsOnPosix, C1BytesOfAPathNeverReachTheTerminal) {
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

}  // namespace
}  // namespace quorveld
