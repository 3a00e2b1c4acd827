// The real program against the faults only a POSIX system can arrange (the
// others are in faults_test.cc): a log that cannot be read to its end, a
// full disk, interrupts, and too little memory.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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
#include "input/log_parallel_scan.h"
#include "support/config_file.h"
#include "support/example.h"
#include "support/fault_fixtures.h"
#include "support/lines.h"
#include "support/mounts.h"
#include "support/program.h"
#include "support/sanitizer.h"
#include "support/screens.h"

namespace quorveld {
namespace {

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
  // The leak check of a sanitizer build traces the program itself, which it
  // cannot do while strace does.
  static std::string leak_check_off(const Start& start) {
    return kUnderSanitizer && !start.tracer.empty() ? "export ASAN_OPTIONS=detect_leaks=0;" : "";
  }

 public:
  explicit Started(const ScratchFolder& folder, const Start& start = {})
      : output_(output_path(folder)),
        errors_(folder.path() + ".err"),
        program_("cd '" + folder.path() + "' && " + leak_check_off(start) + start.limits +
                     " exec " + start.tracer + " " + program_command() + " " + start.arguments +
                     " </dev/null >'" + output_ + "' 2>'" + errors_ + "'",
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
  // The program under a tracer; -1 until the tracer has started it.
  pid_t traced_pid() const { return program_.its_child(); }
  // Waits for the program to end, within the time limit, and returns its
  // wait status (-1 when it did not end in time, and the test fails).
  int wait() { return program_.wait(); }
  std::string errors() const { return read_whole_file(errors_); }
  std::string output() const { return read_whole_file(output_); }
  // The file standard output goes to, beside `folder`.
  static std::string output_path(const ScratchFolder& folder) { return folder.path() + ".out"; }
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

// The same, and whether the program under strace can be signalled.
std::string why_no_signal_under_strace() {
  if (std::string why = why_no_strace(); !why.empty()) {
    return why;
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

std::map<std::string, std::string> bulletins_in(const ScratchFolder& folder,
                                                const std::map<std::string, std::string>& nights);

// Puts the configuration and the log in `folder`, and returns the bulletins
// of a complete run there, by name.
std::map<std::string, std::string> tonights(const ScratchFolder& folder) {
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  EXPECT_EQ(run_program(folder).exit_code, 0);
  std::map<std::string, std::string> bulletins;
  for (const auto& [name, bytes] : kLastNight) {
    bulletins[name] = folder.get(name);
  }
  return bulletins;
}

// The bulletins with an extra one, filled from its template, which is
// replaced with the others, all or none.
std::map<std::string, std::string> with_an_extra(std::map<std::string, std::string> bulletins,
                                                 const std::string& extra) {
  bulletins["OUT.XTR"] = extra;
  return bulletins;
}
const std::map<std::string, std::string> kEveryLastNight =
    with_an_extra(kLastNight, "last night's extra");

// As tonights(), with the extra bulletin in the configuration.
std::map<std::string, std::string> tonights_with_an_extra(const ScratchFolder& folder) {
  tonights(folder);
  folder.put("QUORVELD.CFG",
             config_file({{kFirstPairValue, "T.XTR"}, {kFirstPairValue + 1, "OUT.XTR"}}));
  folder.put("T.XTR", "@NETMAIL_IMPORTED-R5@ netmails tonight\r\n");
  EXPECT_EQ(run_program(folder).exit_code, 0);
  EXPECT_EQ(folder.get("OUT.XTR"), "    4 netmails tonight\r\n");
  return bulletins_in(folder, kEveryLastNight);
}

// A run killed outright (the OOM killer, a supervisor) at any moment of the
// replace step, stretched by delaying its flushes and renames, leaves each
// bulletin whole, last night's or tonight's; the next run removes what the
// killed one left of its staged files.
TEST(FaultsOnPosix, SigkillWhileTheBulletinsAreReplacedLeavesEachWhole) {
  if (std::string why = why_no_signal_under_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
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
  if (std::string why = why_no_signal_under_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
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

// What each bulletin of `folder` holds, by name: kNoFile for one that is not
// there.
constexpr const char* kNoFile = "(no file)";
std::map<std::string, std::string> bulletins_in(
    const ScratchFolder& folder, const std::map<std::string, std::string>& nights = kLastNight) {
  std::map<std::string, std::string> now;
  for (const auto& [name, bytes] : nights) {
    now[name] = folder.exists(name) ? folder.get(name) : kNoFile;
  }
  return now;
}

// How a fault test finds the bulletins before its run: last night's, none
// yet, or last night's with one of them empty.
struct Before {
  const char* name;
  void (*arrange)(const ScratchFolder& folder);
};
const Before kBefore[] = {
    {"last night's bulletins", [](const ScratchFolder& folder) { put_last_night(folder); }},
    {"no bulletins yet",
     [](const ScratchFolder& folder) {
       for (const auto& [name, bytes] : kLastNight) {
         std::filesystem::remove(folder.path(name));
       }
     }},
    {"an empty bulletin since last night",
     [](const ScratchFolder& folder) {
       put_last_night(folder);
       folder.put("OUT.ASC", "");
     }},
};

// The file systems a run may meet, as strace makes them: one that can
// exchange two files, one that cannot (renameat2 refused with EINVAL, as NFS
// does), one without hard links either (also linkat refused, as exFAT
// does); and the calls of the replace that can fail on each (the closes
// are the same on all; the removals of last night's content differ).
struct FileSystemKind {
  const char* name;
  std::string strace;  // strace's words that make it so
  std::vector<std::string> calls;
};
const FileSystemKind kExchanges = {
    "", "", {"renameat2", "rename", "renameat", "fsync", "close", "unlinkat"}};
const FileSystemKind kNoExchange = {"without an exchange",
                                    " -e inject=renameat2:error=EINVAL",
                                    {"renameat", "linkat", "fsync", "unlinkat"}};
const FileSystemKind kNoLinks = {"without an exchange or hard links",
                                 " -e inject=renameat2:error=EINVAL -e inject=linkat:error=EPERM",
                                 {}};

// The program under strace on a file system of `kind`, with the calls
// `call` number `when` (strace's words: "3", "2..3") failing with EIO.
std::string failing(const FileSystemKind& kind, const std::string& call, const std::string& when) {
  return "strace -f -qq -o /dev/null -e trace=" + call + ",renameat2,linkat" + kind.strace +
         " -e inject=" + call + ":error=EIO:when=" + when;
}

// The lines strace writes of a complete run in `folder` traced with
// `options` (strace's words), given `arguments` (shell words); the run must
// end with exit 0, or the test fails with `what`.
std::vector<std::string> trace_of_a_run(const ScratchFolder& folder, const std::string& options,
                                        const std::string& what,
                                        const std::string& arguments = "") {
  const std::string trace = folder.path() + ".trace";
  Started program(folder, {.arguments = arguments,
                           .tracer = "strace -f -qq -o " + quoted(trace) + " " + options});
  EXPECT_EQ(program.wait(), 0) << what;
  std::vector<std::string> lines = lines_of(read_whole_file(trace));
  std::filesystem::remove(trace);
  return lines;
}

// How often a complete run in `folder` on a file system of `kind`, given
// `arguments`, makes the system call `call`.
int calls_of_a_run(const ScratchFolder& folder, const FileSystemKind& kind, const std::string& call,
                   const std::string& arguments = "") {
  int count = 0;
  for (const std::string& line :
       trace_of_a_run(folder, "-e trace=" + call + ",renameat2,linkat" + kind.strace,
                      std::string(kind.name) + ", " + call, arguments)) {
    count += line.find(" " + call + "(") != std::string::npos ? 1 : 0;
  }
  return count;
}

// The exit code of a program started with a fault injected, once it ends;
// none where the fault hit a close of the system's loader, before the
// program ran.
std::optional<int> exit_code_under_fault(Started& program) {
  int status = program.wait();
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 127 &&
      program.errors().find("error while loading shared libraries") != std::string::npos) {
    return std::nullopt;
  }
  return code;
}

// What a run with a fault injected could not remove beside the files it
// replaces: each file named on standard error, and every one removed by the
// next run (given `next_run`); a row that left any is counted in `seen`.
void expect_leftovers_named_and_removed(const ScratchFolder& folder, Started& program,
                                        const std::string& row,
                                        const std::vector<std::string>& next_run,
                                        std::map<std::string, int>* seen) {
  const Names left = staged_files_in(folder);
  for (const std::string& name : left) {
    EXPECT_NE(program.errors().find(": left behind beside it: " + name + " ("), std::string::npos)
        << row << ": " << name << " left unnamed: " << program.errors();
  }
  if (!left.empty()) {
    EXPECT_EQ(run_program(folder, next_run).exit_code, 0) << row;
    EXPECT_EQ(staged_files_in(folder), Names{}) << row << ": not removed by the next run";
    ++(*seen)["left behind, named"];
  }
}

// How the runs with a fault injected ended, by outcome, on the test's
// output.
void say_injected_faults(const std::map<std::string, int>& seen) {
  std::printf("[          ] injected faults:");
  for (const auto& [outcome, runs] : seen) {
    std::printf(" %s: %d;", outcome.c_str(), runs);
  }
  std::printf("\n");
}

// A log cut (as logrotate's copytruncate cuts it) or rotated while the run
// reads it, its reads slowed, in one pass and by several threads: the run
// fails and every bulletin stays last night's, where the totals would have
// been those of a part, or of pieces that add up to no state the log ever
// had.
TEST(FaultsOnPosix, ALogCutOrRotatedWhileItIsReadChangesNoBulletin) {
  if (std::string why = why_no_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  struct Row {
    const char* name;
    int threads;
    std::uint64_t size;  // of the log, whole runs
    const char* change;  // shell words run in the folder
    const char* reason;  // how the reason in the line starts
  };
  const Row rows[] = {
      {"cut, one pass", 1, 1 << 20, "truncate -s 100 MAIL.LOG",
       "the log changed while it was read ("},
      {"cut, four threads", 4, kParallelLogSize, "truncate -s 100 MAIL.LOG",
       "the log changed while it was read ("},
      {"rotated, one pass", 1, 1 << 20, "cp MAIL.LOG NEW.LOG && mv NEW.LOG MAIL.LOG",
       "the log changed while it was read (another file has its name now)"},
  };
  for (const Row& row : rows) {
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file());
    put_last_night(folder);
    std::string log;
    while (log.size() < row.size) {
      log += kLog;
    }
    folder.put("MAIL.LOG", log);
    log.clear();
    Started program(folder,
                    {.limits = "export QUORVELD_THREADS=" + std::to_string(row.threads) + ";",
                     .tracer = stretched("read,pread64", row.threads > 1 ? 20 : 100)});
    // Only once the run holds the log open does a change come while it reads.
    ASSERT_TRUE(wait_until([&] {
      pid_t pid = program.traced_pid();
      return (pid > 0 && has_open(pid, folder.path("MAIL.LOG"))) || program.ended();
    })) << row.name;
    ASSERT_EQ(run_shell("cd " + quoted(folder.path()) + " && " + row.change), 0) << row.name;
    int status = program.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
        << row.name << ": " << wait_status_words(status);
    EXPECT_TRUE(
        program.errors().starts_with("quorveld: MAIL.LOG: cannot read: " + std::string(row.reason)))
        << row.name << ": " << program.errors();
    expect_last_night(folder, row.name);
    EXPECT_EQ(staged_files_in(folder), Names{}) << row.name;
  }
}

// Each call of the replace that can fail (every rename, link, flush, close
// and removal a run makes) fails in turn, on a file system that can
// exchange two files and on one that cannot, with an extra bulletin filled
// from a template beside the three: every run ends with exit 1 and
// every bulletin as it was (a missing one still missing, an empty one still
// there and empty), or with exit 0 and every bulletin tonight's, and leaves
// no staged file, but for one it could not remove, which standard error
// names and the next run removes.
TEST(FaultsOnPosix, EachFailedCallOfTheReplaceLeavesAllOldOrAllNew) {
  if (std::string why = why_no_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  const std::map<std::string, std::string> tonight = tonights_with_an_extra(folder);
  // The extra bulletin is as the built-in ones are before the run.
  auto arrange = [&folder](const Before& night) {
    night.arrange(folder);
    if (folder.exists("OUT.ANS")) {
      folder.put("OUT.XTR", kEveryLastNight.at("OUT.XTR"));
    } else {
      std::filesystem::remove(folder.path("OUT.XTR"));
    }
  };
  std::map<std::string, int> seen;
  for (const FileSystemKind* kind : {&kExchanges, &kNoExchange}) {
    for (const Before& night : kBefore) {
      for (const std::string& call : kind->calls) {
        arrange(night);
        const std::map<std::string, std::string> before = bulletins_in(folder, kEveryLastNight);
        const int calls = calls_of_a_run(folder, *kind, call);
        for (int when = 1; when <= calls; ++when) {
          const std::string row = std::string(night.name) + " " + kind->name + ", " + call + " " +
                                  std::to_string(when) + " of " + std::to_string(calls);
          arrange(night);
          Started program(folder, {.tracer = failing(*kind, call, std::to_string(when))});
          std::optional<int> ended = exit_code_under_fault(program);
          if (!ended) {
            continue;
          }
          const int code = *ended;
          const std::map<std::string, std::string> after = bulletins_in(folder, kEveryLastNight);
          EXPECT_TRUE((code == 0 && after == tonight) || (code == 1 && after == before))
              << row << ": exit code " << code << ", " << program.errors();
          expect_leftovers_named_and_removed(folder, program, row, {}, &seen);
          ++seen[code == 0 ? "exit 0, all new" : code == 1 ? "exit 1, all old" : "else"];
        }
      }
    }
  }
  say_injected_faults(seen);
  EXPECT_GT(seen["exit 1, all old"], 0) << "no fault was met";
}

// The file --output writes is replaced as a bulletin is: each call of that
// replace failing in turn leaves last night's file (or none, where there was
// none) with exit 1, else tonight's whole with exit 0, and no staged file.
TEST(FaultsOnPosix, EachFailedCallOfTheOutputsReplaceLeavesItOldOrNew) {
  if (std::string why = why_no_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  copy_example(folder);
  const std::string arguments = "--json --output stats.json QUORVELD.CFG";
  const std::string tonight = run_program(folder, {"--json"}).output;
  std::map<std::string, int> seen;
  for (const FileSystemKind* kind : {&kExchanges, &kNoExchange}) {
    for (bool existed : {true, false}) {
      for (const std::string& call : kind->calls) {
        auto arrange = [&] {
          std::filesystem::remove(folder.path("stats.json"));
          if (existed) {
            folder.put("stats.json", "last night's");
          }
        };
        arrange();
        const int calls = calls_of_a_run(folder, *kind, call, arguments);
        for (int when = 1; when <= calls; ++when) {
          const std::string row = std::string(existed ? "last night's" : "no file") + " " +
                                  kind->name + ", " + call + " " + std::to_string(when) + " of " +
                                  std::to_string(calls);
          arrange();
          Started program(folder, {.arguments = arguments,
                                   .tracer = failing(*kind, call, std::to_string(when))});
          std::optional<int> ended = exit_code_under_fault(program);
          if (!ended) {
            continue;
          }
          const int code = *ended;
          const bool old =
              existed ? folder.get("stats.json") == "last night's" : !folder.exists("stats.json");
          EXPECT_TRUE((code == 0 && folder.get("stats.json") == tonight) || (code == 1 && old))
              << row << ": exit code " << code << ", " << program.errors();
          if (code == 1) {
            EXPECT_TRUE(program.errors().starts_with("quorveld: stats.json: "))
                << row << ": " << program.errors();
          }
          EXPECT_EQ(program.output(), "") << row;
          expect_leftovers_named_and_removed(
              folder, program, row, {"--json", "--output", "stats.json", "QUORVELD.CFG"}, &seen);
          ++seen[code == 0 ? "exit 0, new" : code == 1 ? "exit 1, old" : "else"];
        }
      }
    }
  }
  say_injected_faults(seen);
  EXPECT_GT(seen["exit 1, old"], 0) << "no fault was met";
}

// Standard output that takes nothing (a full disk, a reader gone, a close
// that fails late), made so for it alone (strace's -P): every command says
// so, and every one but the run fails, as its output is lost; the run keeps
// its exit code, as its bulletins are tonight's, and passes over a reader
// that went away. A run with nothing to show writes nothing and loses
// nothing.
TEST(FaultsOnPosix, AStandardOutputThatTakesNothingIsSaid) {
  if (std::string why = why_no_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  const std::map<std::string, std::string> tonight = tonights(folder);
  struct Row {
    std::string arguments;
    const char* call;
    const char* error;
    int exit_code;
    std::string reason;  // of the line on standard error; none when empty
  };
  std::vector<Row> rows = {
      {"QUORVELD.CFG", "write", "ENOSPC", 0, "No space left on device"},
      {"QUORVELD.CFG", "write", "EPIPE", 0, ""},
      {"--quiet QUORVELD.CFG", "write", "ENOSPC", 0, ""},
      {"--json", "write", "ENOSPC", 1, "No space left on device"},
      {"--json", "write", "EPIPE", 1, "Broken pipe"},
      {"--json", "close", "EIO", 1, "Input/output error"},
      {"--days", "write", "ENOSPC", 1, "No space left on device"},
      {"--check", "write", "ENOSPC", 1, "No space left on device"},
      {"--help", "write", "ENOSPC", 1, "No space left on device"},
      {"--version", "write", "EIO", 1, "Input/output error"},
  };
  const std::string preview = folder.path("preview");
  if (run_program(folder, {"--preview", preview}).exit_code == 0) {
    rows.push_back(
        {"--preview " + quoted(preview), "write", "ENOSPC", 1, "No space left on device"});
  }
  for (const Row& row : rows) {
    const std::string what = row.arguments + ", " + row.call + " " + row.error;
    put_last_night(folder);
    const std::string output = Started::output_path(folder);
    Started program(folder, {.arguments = row.arguments,
                             .tracer = "strace -f -qq -o /dev/null -P " + quoted(output) +
                                       " -e trace=" + row.call + " -e inject=" + row.call +
                                       ":error=" + row.error});
    int status = program.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == row.exit_code)
        << what << ": " << wait_status_words(status);
    EXPECT_EQ(
        program.errors(),
        row.reason.empty() ? "" : "quorveld: standard output: cannot write: " + row.reason + "\n")
        << what;
    const bool a_run = row.arguments.ends_with("QUORVELD.CFG");
    EXPECT_EQ(bulletins_in(folder), a_run ? tonight : kLastNight) << what;
  }
}

// When putting last night's back fails too, standard error has a line for
// each bulletin after the first failure's, and each says what that
// bulletin holds.
TEST(FaultsOnPosix, ASecondFaultSaysWhichNightEachBulletinHolds) {
  if (std::string why = why_no_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  const std::map<std::string, std::string> tonight = tonights(folder);
  struct Case {
    const FileSystemKind& kind;
    const char* call;
    const char* when;
    const char* first;  // the first failure's line
  };
  // The swaps are renameat2 calls 1 to 3, the staged files' flushes fsync 1
  // to 3 and the folder's 4 to 6; each putting back is followed by a flush.
  // Without an exchange or hard links, the second rename failing finds the
  // first bulletin replaced for good.
  const Case cases[] = {
      {kExchanges, "renameat2", "2..3", "quorveld: OUT.ASC: cannot write: Input/output error"},
      {kExchanges, "renameat2", "3..4", "quorveld: OUT.RIP: cannot write: Input/output error"},
      {kExchanges, "fsync", "4..5", "quorveld: OUT.ANS: cannot write: Input/output error"},
      {kNoLinks, "renameat", "2", "quorveld: OUT.ASC: cannot write: Input/output error"},
  };
  for (const Case& c : cases) {
    const std::string row = std::string(c.kind.name) + " " + c.call + " " + c.when;
    put_last_night(folder);
    Started program(folder, {.tracer = failing(c.kind, c.call, c.when)});
    int status = program.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << row;
    std::istringstream lines(program.errors());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, c.first) << row;
    for (const auto& [name, bytes] : kLastNight) {
      ASSERT_TRUE(std::getline(lines, line)) << row << ": no line for " << name;
      const std::string start = "quorveld: " + name + ": ";
      ASSERT_TRUE(line.starts_with(start)) << row << ": " << line;
      const std::string said = line.substr(start.size());
      const std::string now = folder.get(name);
      if (said.starts_with("last night's bulletin")) {
        EXPECT_EQ(now, bytes) << row << ": " << line;
      } else {
        EXPECT_TRUE(said.starts_with("tonight's bulletin")) << row << ": " << line;
        EXPECT_EQ(now, tonight.at(name)) << row << ": " << line;
      }
    }
    EXPECT_FALSE(std::getline(lines, line)) << row << ": " << line;
  }
}

// A staged file whose close fails (a file system that tells a failed write
// only then, as NFS may) is no complete bulletin: the run fails before any
// swap, every bulletin as it was.
TEST(FaultsOnPosix, AStagedFileThatFailsToCloseFailsTheRun) {
  if (std::string why = why_no_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  put_last_night(folder);
  int when = 0;
  bool found = false;
  for (const std::string& line : trace_of_a_run(folder, "-y -e trace=close", "")) {
    ++when;
    if (line.find("/.OUT.ANS.quorveld-") != std::string::npos) {
      found = true;
      break;
    }
  }
  ASSERT_TRUE(found) << "no close of a staged file in the trace";
  put_last_night(folder);
  Started program(folder, {.tracer = "strace -f -qq -o /dev/null -e trace=close -e "
                                     "inject=close:error=EIO:when=" +
                                     std::to_string(when)});
  int status = program.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << wait_status_words(status);
  EXPECT_EQ(program.errors(), "quorveld: OUT.ANS: cannot close: Input/output error\n");
  expect_last_night(folder, "close " + std::to_string(when));
  EXPECT_EQ(staged_files_in(folder), Names{});
}

// The system calls of a run, as strace shows them with each descriptor's
// path (-y), in order.
std::vector<std::string> traced_calls(const ScratchFolder& folder) {
  std::vector<std::string> calls;
  for (const std::string& line :
       trace_of_a_run(folder, "-y -e trace=write,ftruncate,fsync,fdatasync,renameat2", "")) {
    calls.push_back(line.substr(line.find_first_not_of("0123456789 ")));
  }
  return calls;
}

// The first of `calls` from `from` on that starts with `start` and holds
// `part`; calls.size() when there is none.
std::size_t first_call(const std::vector<std::string>& calls, std::size_t from,
                       const std::string& start, const std::string& part) {
  for (std::size_t at = from; at < calls.size(); ++at) {
    if (calls[at].starts_with(start) && calls[at].find(part) != std::string::npos) {
      return at;
    }
  }
  return calls.size();
}

// A replace is durable when everything reaches the disk in this order: the
// staged file's content before the swap that makes it the bulletin (or the
// rename that makes a missing one), the folder's entries after it; and a
// bulletin written in place is flushed after its last write.
TEST(FaultsOnPosix, TheFlushesOfAReplaceComeInTheOrderThatMakesItDurable) {
  if (std::string why = why_no_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  const std::string where = std::filesystem::canonical(folder.path()).string();
  struct Row {
    const char* name;
    const char* bulletin;
    bool in_place;
    void (*arrange)(const ScratchFolder& folder);
  };
  const Row rows[] = {
      {"a bulletin swapped with last night's", "OUT.ANS", false,
       [](const ScratchFolder& folder) { put_last_night(folder); }},
      {"a missing bulletin", "OUT.ASC", false,
       [](const ScratchFolder& folder) {
         put_last_night(folder);
         std::filesystem::remove(folder.path("OUT.ASC"));
       }},
      {"a bulletin written in place", "OUT.RIP", true,
       [](const ScratchFolder& folder) {
         put_last_night(folder);
         std::filesystem::remove(folder.path("OTHER.RIP"));
         EXPECT_EQ(::link(folder.path("OUT.RIP").c_str(), folder.path("OTHER.RIP").c_str()), 0);
       }},
  };
  for (const Row& row : rows) {
    row.arrange(folder);
    const std::vector<std::string> calls = traced_calls(folder);
    const std::string bulletin = "<" + where + "/" + row.bulletin + ">";
    if (row.in_place) {
      std::size_t written = calls.size();
      for (std::size_t at = 0; at < calls.size(); ++at) {
        if (calls[at].starts_with("write(") && calls[at].find(bulletin) != std::string::npos) {
          written = at;
        }
      }
      ASSERT_LT(written, calls.size()) << row.name << ": never written";
      EXPECT_LT(first_call(calls, written, "fsync(", bulletin), calls.size())
          << row.name << ": not flushed after its last write";
      continue;
    }
    const std::string staged = "<" + where + "/." + row.bulletin + ".quorveld-";
    std::size_t flushed = first_call(calls, 0, "fsync(", staged);
    std::size_t swapped =
        first_call(calls, 0, "renameat2(", "\"" + std::string(row.bulletin) + "\"");
    ASSERT_LT(swapped, calls.size()) << row.name << ": never swapped in";
    EXPECT_LT(flushed, swapped) << row.name << ": the staged file is not flushed before its swap";
    EXPECT_LT(first_call(calls, swapped, "fsync(", "<" + where + ">"), calls.size())
        << row.name << ": the folder is not flushed after the swap";
  }
}

// A run killed outright while it makes the bulletins for the first time
// (its flushes and renames stretched) leaves each missing or tonight's:
// never an empty one, which the board would show its callers.
TEST(FaultsOnPosix, AKilledFirstRunLeavesNoEmptyBulletin) {
  if (std::string why = why_no_signal_under_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  const std::map<std::string, std::string> tonight = tonights(folder);
  std::set<std::string> seen;
  for (int moment = 0; moment < 10; ++moment) {
    kBefore[1].arrange(folder);
    Started program(folder, {.tracer = stretched("fsync,renameat2", 30)});
    ASSERT_TRUE(wait_until([&] { return !staged_files_in(folder).empty() || program.ended(); }))
        << moment;
    std::this_thread::sleep_for(std::chrono::milliseconds(30 * moment));
    program.signal_traced(SIGKILL);
    program.wait();
    std::string states;
    for (const auto& [name, now] : bulletins_in(folder)) {
      EXPECT_TRUE(now == kNoFile || now == tonight.at(name)) << "moment " << moment << ": " << name;
      states += now == kNoFile ? "missing " : "new ";
    }
    seen.insert(states);
  }
  std::printf("[          ] seen after SIGKILL:");
  for (const std::string& states : seen) {
    std::printf(" [%s]", states.c_str());
  }
  std::printf("\n");
}

// SIGTERM at many moments of a run (its opens, flushes, swaps and removals
// stretched), the first of them the moment a staged file appears: every run
// leaves no staged file, and all bulletins last night's or all tonight's.
TEST(FaultsOnPosix, AnInterruptAtAnyMomentLeavesNoStagedFile) {
  if (std::string why = why_no_signal_under_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  const std::map<std::string, std::string> tonight = tonights(folder);
  std::map<std::string, int> seen;
  for (int moment = -1; moment < 14; ++moment) {
    put_last_night(folder);
    // A run takes some 400 ms so: the moments cover it all.
    Started program(folder, {.tracer = stretched("openat,fsync,renameat2,unlinkat", 10)});
    if (moment < 0) {
      for (int tries = 0; tries < 5000 && staged_files_in(folder).empty() && !program.ended();
           ++tries) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(28 * moment));
    }
    bool signalled = program.signal_traced(SIGTERM);
    int status = program.wait();
    const std::map<std::string, std::string> after = bulletins_in(folder);
    const bool all_new = after == tonight;
    EXPECT_TRUE(all_new || after == kLastNight) << "moment " << moment << ": a mixed set";
    EXPECT_EQ(staged_files_in(folder), Names{}) << "moment " << moment;
    // Before the program has set its handlers, the signal ends it as it
    // ends any program, with nothing made yet. On a busy machine a signal
    // sent as the run ends may come after its last step, when every
    // bulletin is already tonight's: then the run ends as it would have.
    bool ended_first = WIFEXITED(status) && WEXITSTATUS(status) == 0 && all_new;
    EXPECT_TRUE(ended_first || (WIFEXITED(status) ? WEXITSTATUS(status) == (signalled ? 143 : 0)
                                                  : signalled && WTERMSIG(status) == SIGTERM))
        << "moment " << moment << ": wait status " << status;
    ++seen[std::string(all_new ? "all new" : "all old") + (signalled ? "" : ", not signalled")];
  }
  std::printf("[          ] seen after SIGTERM:");
  for (const auto& [outcome, runs] : seen) {
    std::printf(" %s: %d;", outcome.c_str(), runs);
  }
  std::printf("\n");
}

// SIGTERM the moment the staged file of a bulletin that was missing appears:
// the interrupt removes it, as it removes an existing bulletin's, and no
// bulletin is made.
TEST(FaultsOnPosix, AnInterruptRemovesTheStagedFileOfAMissingBulletin) {
  if (std::string why = why_no_signal_under_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  Started program(folder, {.tracer = stretched("fsync,renameat2", 200)});
  EXPECT_TRUE(wait_until([&] { return !staged_files_in(folder).empty() || program.ended(); }));
  EXPECT_TRUE(program.signal_traced(SIGTERM)) << "the run had ended";
  program.wait();
  EXPECT_EQ(staged_files_in(folder), Names{});
  for (const auto& [name, bytes] : kLastNight) {
    EXPECT_FALSE(folder.exists(name)) << name;
  }
}

// Every bulletin a configuration can name, the sixteen extra ones too, has
// its staged file removed by an interrupt that comes once all are staged.
TEST(FaultsOnPosix, AnInterruptRemovesTheStagedFilesOfEveryExtraBulletin) {
  if (std::string why = why_no_signal_under_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  std::map<int, std::string> values;
  for (int pair = 0; pair < TemplatePaths::kExtraBulletins; ++pair) {
    values[kFirstPairValue + 2 * pair] = "NIGHT.TPL";
    values[kFirstPairValue + 2 * pair + 1] = "EXTRA" + std::to_string(pair) + ".BBS";
  }
  folder.put("QUORVELD.CFG", config_file(values));
  folder.put("MAIL.LOG", kLog);
  folder.put("NIGHT.TPL", "@INBOUND@ in, @OUTBOUND@ out\r\n");
  put_last_night(folder);
  const std::size_t bulletins = 3 + TemplatePaths::kExtraBulletins;
  // The swaps wait until every bulletin is staged; the interrupt comes while
  // the last staged file is flushed, before any swap.
  Started program(folder, {.tracer = stretched("fsync", 40)});
  EXPECT_TRUE(
      wait_until([&] { return staged_files_in(folder).size() >= bulletins || program.ended(); }));
  EXPECT_TRUE(program.signal_traced(SIGTERM)) << "the run had ended";
  program.wait();
  EXPECT_EQ(staged_files_in(folder), Names{});
  expect_last_night(folder, "interrupted while staged");
  EXPECT_FALSE(folder.exists("EXTRA0.BBS"));
}

// Whether this machine can run the program as another user: root, and
// setpriv(1).
std::string why_no_other_user() {
  if (::geteuid() != 0) {
    return "needs root to run the program as another user";
  }
  if (std::system("command -v setpriv >/dev/null 2>&1") != 0) {
    return "setpriv is missing (Debian package util-linux)";
  }
  return "";
}

// The shell words that run what follows as user `uid` with group `gid` and
// the other groups `groups` (none when empty).
std::string as_user(int uid, int gid, const std::string& groups = "") {
  return "setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(gid) +
         (groups.empty() ? " --clear-groups" : " --groups=" + groups);
}

// Whether user `uid`, in no group of its own, can read the file at `path`
// and finds `bytes` there.
bool reads(int uid, const std::string& path, const std::string& bytes) {
  const std::string copy = path + ".read";
  int status = run_shell(as_user(uid, uid) + " cat " + quoted(path) + " > " + quoted(copy));
  bool same = status == 0 && read_whole_file(copy) == bytes;
  std::filesystem::remove(copy);
  return same;
}

struct Owner {
  uid_t uid;
  gid_t gid;
  mode_t mode;
  bool operator==(const Owner&) const = default;
};

Owner owner_of(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

void give(const std::string& path, const Owner& owner) {
  ASSERT_EQ(::chown(path.c_str(), owner.uid, owner.gid), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), owner.mode), 0) << path;
}

// In a sticky folder (mode 1777, as /tmp), a run by the sysop (uid 4321)
// where the RIP bulletin belongs to another user (mode 666, so the sysop
// may write it but not replace it) writes that one in place and replaces
// the others: exit 0 with all three tonight's, and the RIP bulletin still
// the other user's. --check says so beforehand.
TEST(FaultsOnPosix, InAStickyFolderAnotherUsersBulletinIsWrittenInPlace) {
  if (std::string why = why_no_other_user(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  const std::map<std::string, std::string> tonight = tonights(folder);
  put_last_night(folder);
  ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
  give(folder.path("OUT.ANS"), {4321, 4321, 0644});
  give(folder.path("OUT.ASC"), {4321, 4321, 0644});
  give(folder.path("OUT.RIP"), {4322, 4322, 0666});
  Started check(folder, {.arguments = "--check", .tracer = as_user(4321, 4321)});
  ASSERT_TRUE(WIFEXITED(check.wait()));
  EXPECT_NE(as_one_line(check.output())
                .find("RIP OUT.RIP: would be overwritten in place: its folder is sticky, and "
                      "neither the bulletin nor the folder is yours"),
            std::string::npos)
      << check.output();
  Started program(folder, {.tracer = as_user(4321, 4321)});
  int status = program.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program.errors();
  EXPECT_EQ(bulletins_in(folder), tonight);
  EXPECT_EQ(owner_of(folder.path("OUT.RIP")), (Owner{4322, 4322, 0666}));
  EXPECT_EQ(owner_of(folder.path("OUT.ANS")), (Owner{4321, 4321, 0644}));
  EXPECT_EQ(staged_files_in(folder), Names{});
}

// The value of the extended attribute `name` of the file at `path`, all its
// bytes: empty when the file has no such attribute.
std::string attribute_of(const std::string& path, const char* name) {
  std::string value(256, '\0');
  ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
  value.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  return value;
}

// Whatever decides who may read a bulletin stays as the sysop set it: its
// owner, group and permissions, an access list that lets the board's user
// (uid 4323) read it, and its extended attributes; run as root, or as a
// sysop in the bulletins' group (whose run writes them in place, as it may
// not make a file of another owner). Afterwards the board still reads
// tonight's bulletins.
TEST(FaultsOnPosix, WhoMayReadABulletinStaysAfterARun) {
  if (std::string why = why_no_other_user(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const bool have_setfacl = std::system("command -v setfacl >/dev/null 2>&1") == 0;
  ScratchFolder folder;
  const std::map<std::string, std::string> tonight = tonights(folder);
  put_last_night(folder);
  if (::setxattr(folder.path("OUT.ANS").c_str(), "user.probe", "1", 1, 0) != 0) {
    GTEST_SKIP() << "the file system of " << folder.path()
                 << " has no user attributes: " << std::strerror(errno);
  }
  ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
  struct Row {
    const char* name;
    std::string runner;  // setpriv's words, or none for root
    Owner owner;         // of every bulletin, before and after
  };
  const Row rows[] = {
      {"run as root", "", {4321, 4322, 0600}},
      {"run by a sysop in the bulletins' group", as_user(4330, 4330, "4322"), {4323, 4322, 0620}},
  };
  for (const Row& row : rows) {
    put_last_night(folder);
    for (const auto& [name, bytes] : kLastNight) {
      for (const char* attribute : {"user.probe", "system.posix_acl_access"}) {
        ::removexattr(folder.path(name).c_str(), attribute);
      }
      give(folder.path(name), row.owner);
    }
    ASSERT_EQ(::setxattr(folder.path("OUT.ASC").c_str(), "user.board", "door 7", 6, 0), 0);
    ASSERT_EQ(::setxattr(folder.path("OUT.RIP").c_str(), "trusted.board", "door 8", 6, 0), 0);
    std::string acl;
    if (have_setfacl) {
      ASSERT_EQ(run_shell("setfacl -m u:4323:r " + quoted(folder.path("OUT.ANS"))), 0);
      acl = attribute_of(folder.path("OUT.ANS"), "system.posix_acl_access");
    }
    const Owner with_acl = owner_of(folder.path("OUT.ANS"));
    Started program(folder, {.tracer = row.runner});
    int status = program.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << row.name << ": " << program.errors();
    EXPECT_EQ(bulletins_in(folder), tonight) << row.name;
    for (const auto& [name, bytes] : kLastNight) {
      EXPECT_EQ(owner_of(folder.path(name)), name == "OUT.ANS" ? with_acl : row.owner)
          << row.name << ": " << name;
    }
    EXPECT_EQ(attribute_of(folder.path("OUT.ASC"), "user.board"), "door 7") << row.name;
    EXPECT_EQ(attribute_of(folder.path("OUT.RIP"), "trusted.board"), "door 8") << row.name;
    if (have_setfacl) {
      EXPECT_EQ(attribute_of(folder.path("OUT.ANS"), "system.posix_acl_access"), acl)
          << row.name << ": the access list of OUT.ANS";
      EXPECT_TRUE(reads(4323, folder.path("OUT.ANS"), tonight.at("OUT.ANS")))
          << row.name << ": the board's user no longer reads OUT.ANS";
    } else {
      std::printf("[ SKIPPED  ] %s: the access list, as setfacl is missing (Debian package acl)\n",
                  row.name);
    }
    EXPECT_EQ(staged_files_in(folder), Names{}) << row.name;
  }
  EXPECT_TRUE(reads(4323, folder.path("OUT.RIP"), tonight.at("OUT.RIP")))
      << "the board's user owns the bulletins a group member wrote";
}

// A folder's default access list goes to every file made in it, the staged
// files too; a bulletin that had no access list of its own gets none from a
// run.
TEST(FaultsOnPosix, AFoldersDefaultAccessListIsNotGivenToABulletin) {
  if (std::system("command -v setfacl >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "setfacl is missing (Debian package acl)";
  }
  ScratchFolder folder;
  const std::map<std::string, std::string> tonight = tonights(folder);
  put_last_night(folder);
  if (run_shell("setfacl -d -m u:65534:rwx " + quoted(folder.path()) + " 2>/dev/null") != 0) {
    GTEST_SKIP() << "the file system of " << folder.path() << " has no access lists";
  }
  ASSERT_EQ(run_program(folder).exit_code, 0);
  EXPECT_EQ(bulletins_in(folder), tonight);
  for (const auto& [name, bytes] : kLastNight) {
    EXPECT_EQ(attribute_of(folder.path(name), "system.posix_acl_access"), "") << name;
  }
}

ino_t inode_of(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_ino;
}

// A file system that cannot change a file's permissions, owner or
// attributes (FAT through FUSE has no chmod: ENOSYS; others say EOPNOTSUPP),
// as strace makes it: where the staged file has the bulletin's value
// already, nothing is changed and the bulletin replaced; where it would
// change something, the bulletin is written in place (the same file) and
// keeps what it had. Never a run that fails.
TEST(FaultsOnPosix, AFileSystemThatCannotChangeModesOrOwnersStillTakesTheBulletins) {
  if (std::string why = why_no_strace(); !why.empty()) {
    GTEST_SKIP() << why;
  }
  ScratchFolder folder;
  const std::map<std::string, std::string> tonight = tonights(folder);
  const uid_t me = ::geteuid();
  const gid_t my_group = ::getegid();
  struct Row {
    const char* name;
    const char* call;
    const char* error;
    Owner owner;            // of OUT.ANS, before and after
    const char* attribute;  // a user attribute OUT.ANS has, or none
    bool in_place;
  };
  const Row rows[] = {
      {"permissions to change", "fchmod", "ENOSYS", {me, my_group, 0644}, nullptr, true},
      {"permissions a new file has", "fchmod", "EOPNOTSUPP", {me, my_group, 0600}, nullptr, false},
      {"another owner", "fchown", "ENOSYS", {4321, 4321, 0600}, nullptr, true},
      {"an attribute", "fsetxattr", "EOPNOTSUPP", {me, my_group, 0600}, "user.board", true},
  };
  for (const Row& row : rows) {
    put_last_night(folder);
    if (row.owner.uid != me && me != 0) {
      std::printf("[ SKIPPED  ] %s: needs root to give a bulletin another owner\n", row.name);
      continue;
    }
    give(folder.path("OUT.ANS"), row.owner);
    if (row.attribute != nullptr &&
        ::setxattr(folder.path("OUT.ANS").c_str(), row.attribute, "door 7", 6, 0) != 0) {
      std::printf("[ SKIPPED  ] %s: no user attributes here: %s\n", row.name, std::strerror(errno));
      continue;
    }
    const ino_t before = inode_of(folder.path("OUT.ANS"));
    Started program(folder,
                    {.tracer = "strace -f -qq -o /dev/null -e trace=" + std::string(row.call) +
                               " -e inject=" + row.call + ":error=" + row.error});
    int status = program.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << row.name << ": " << wait_status_words(status) << ", " << program.errors();
    EXPECT_EQ(bulletins_in(folder), tonight) << row.name;
    EXPECT_EQ(owner_of(folder.path("OUT.ANS")), row.owner) << row.name;
    EXPECT_EQ(inode_of(folder.path("OUT.ANS")) == before, row.in_place) << row.name;
    if (row.attribute != nullptr) {
      EXPECT_EQ(attribute_of(folder.path("OUT.ANS"), row.attribute), "door 7") << row.name;
    }
    EXPECT_EQ(staged_files_in(folder), Names{}) << row.name;
  }
}

// A record lock (fcntl, which DOS emulators take on a file they share) that
// another program holds on a bulletin written in place (it has another hard
// link) fails the run before anything is changed; a bulletin that is
// replaced is not touched by the swap, and is replaced under the lock.
TEST(FaultsOnPosix, ARecordLockHoldsABulletinWrittenInPlace) {
  ScratchFolder folder;
  const std::map<std::string, std::string> tonight = tonights(folder);
  for (bool in_place : {true, false}) {
    const char* what = in_place ? "written in place" : "replaced";
    put_last_night(folder);
    std::filesystem::remove(folder.path("OTHER.RIP"));
    if (in_place) {
      ASSERT_EQ(::link(folder.path("OUT.RIP").c_str(), folder.path("OTHER.RIP").c_str()), 0);
    }
    int held = ::open(folder.path("OUT.RIP").c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 10;
    ASSERT_EQ(::fcntl(held, F_SETLK, &lock), 0) << what << ": " << std::strerror(errno);
    ProgramResult result = run_program(folder);
    ::close(held);
    if (in_place) {
      EXPECT_EQ(result.exit_code, 1) << what;
      EXPECT_EQ(result.errors,
                "quorveld: OUT.RIP: cannot open for writing: held by another program (Resource "
                "temporarily unavailable)\n")
          << what;
      expect_last_night(folder, what);
    } else {
      EXPECT_EQ(result.exit_code, 0) << what << ": " << result.errors;
      EXPECT_EQ(bulletins_in(folder), tonight) << what;
    }
    EXPECT_EQ(staged_files_in(folder), Names{}) << what;
  }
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
        // program's. One of them (libgomp, which the preview's libraries bring
        // on Debian 13) may give up while it is loaded, before the program
        // starts, and say so alone.
        const std::string errors = program.errors();
        std::size_t last = errors.rfind('\n', errors.size() >= 2 ? errors.size() - 2 : 0);
        last = last == std::string::npos ? 0 : last + 1;
        const bool library_gave_up_at_load = std::string_view(mode.name) == "--preview" &&
                                             errors.find("quorveld") == std::string::npos &&
                                             errors.find("Out of memory") != std::string::npos;
        EXPECT_TRUE(library_gave_up_at_load || errors.substr(last).starts_with("quorveld: "))
            << where << ": " << errors;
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
