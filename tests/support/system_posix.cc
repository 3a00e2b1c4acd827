/*
 * Gives the tests on the real program their POSIX services: holding a file with flock, appending
 * to a log, feeding a log through a FIFO, making links, faking the clock and running the program
 * on a pseudo-terminal. Each class owns one descriptor in handle_, where a negative value means
 * that nothing is open, and its destructor closes it. A LogPipe has to be used in order: created,
 * wait_for_reader, then write and close, because waiting is what obtains the descriptor that write
 * uses. clock_set_to and file_size_limit return shell words for a command line and run nothing
 * themselves.
 */
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/program.h"
#include "support/sanitizer.h"
#include "support/system.h"

namespace quorveld::testing_support {
namespace {

// Initialized before main, so the variable is set ahead of the first test. The final 1 replaces a
// value inherited from the caller's environment.
const bool kNowIsSet = setenv("SOURCE_DATE_EPOCH", kTestsNow, 1) == 0;

}  // namespace

HeldFile::HeldFile(const std::string& path) {
  // Reading is enough, since flock does not depend on the open mode. O_CLOEXEC keeps a program the
  // test starts from inheriting the descriptor and with it the lock.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  handle_ = fd;
  held_ = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
}

HeldFile::~HeldFile() {
  if (handle_ >= 0) {
    ::close(static_cast<int>(handle_));
  }
}

// O_APPEND makes every write go to the end.
Appender::Appender(const std::string& path)
    : handle_(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)) {}

Appender::~Appender() {
  if (handle_ >= 0) {
    ::close(static_cast<int>(handle_));
  }
}

bool Appender::append(std::string_view bytes) {
  return ::write(static_cast<int>(handle_), bytes.data(), bytes.size()) ==
         static_cast<ssize_t>(bytes.size());
}

// A FIFO in a temporary folder of its own.
LogPipe::LogPipe() {
  char folder[] = "/tmp/quorveld-pipe-XXXXXX";
  if (::mkdtemp(folder) != nullptr) {
    path_ = std::string(folder) + "/MAIL.LOG";
    // An empty path_ is the mark of failure: created() tests it, and the destructor then removes
    // nothing.
    if (::mkfifo(path_.c_str(), 0600) != 0) {
      path_.clear();
    }
  }
}

LogPipe::~LogPipe() {
  close();
  if (!path_.empty()) {
    std::filesystem::remove_all(std::filesystem::path(path_).parent_path());
  }
}

bool LogPipe::created() const {
  return !path_.empty();
}

bool LogPipe::wait_for_reader() {
  // A non-blocking open of a FIFO for writing fails while nobody has it open for reading, so each
  // failure sleeps 10 ms and tries again; 1000 tries make about 10 seconds.
  for (int tries = 0; handle_ < 0 && tries < 1000; ++tries) {
    handle_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle_ < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Blocking writes from here on.
  return handle_ >= 0 && ::fcntl(static_cast<int>(handle_), F_SETFL, 0) == 0;
}

bool LogPipe::write(std::string_view bytes) {
  return ::write(static_cast<int>(handle_), bytes.data(), bytes.size()) ==
         static_cast<ssize_t>(bytes.size());
}

void LogPipe::close() {
  if (handle_ >= 0) {
    ::close(static_cast<int>(handle_));
    // Lets the destructor call close again after the test has already done so.
    handle_ = -1;
  }
}

bool make_hard_link(const std::string& link, const std::string& target) {
  return ::link(target.c_str(), link.c_str()) == 0;
}

bool make_symbolic_link(const std::string& link, const std::string& target) {
  return ::symlink(target.c_str(), link.c_str()) == 0;
}

bool windows_names() {
  return false;
}

std::string file_size_limit(int kilobytes) {
  return "ulimit -f " + std::to_string(kilobytes) + ";";
}

std::string full_device() {
  return "/dev/full";
}

std::string clock_set_to(const std::string& date, std::string* why_not) {
  std::string library;
  for (const char* folder : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu"}) {
    std::string path = std::string(folder) + "/faketime/libfaketime.so.1";
    if (std::filesystem::exists(path)) {
      library = path;
    }
  }
  if (library.empty() || std::string(QUORVELD_EMULATOR).size() > 0 || kUnderSanitizer) {
    *why_not =
        "needs libfaketime (Debian package faketime) and a native build without "
        "AddressSanitizer, which must be loaded before it";
    return "";
  }
  // For "2026-12-26" the last word is FAKETIME='@2026-12-26 12:00:00'; the @ makes the clock start
  // there and run on. The monotonic clock stays real, so waits keep their true length.
  return "SOURCE_DATE_EPOCH= LD_PRELOAD=" + library +
         " FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME='@" + date + " 12:00:00'";
}

TerminalRun run_on_a_terminal(const std::string& folder, const std::string& arguments,
                              const std::string& environment) {
  TerminalRun run;
  if (std::system("command -v script >/dev/null 2>&1") != 0) {
    run.why_not = "script(1) is not installed (Debian package bsdutils)";
    return run;
  }
  // This pair is opened just to learn whether a pseudo-terminal can be had; script makes its own.
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    run.why_not = "no pseudo-terminal can be opened (is /dev/pts mounted?)";
    return run;
  }
  ::close(master);
  ::close(slave);
  const std::string output = folder + "/.terminal-output";
  // The terminal is a VT100 and colour is on unless `environment` says
  // otherwise, whatever the tests were started with (a job without a
  // terminal often has TERM=dumb).
  std::string command = "cd '" + folder + "' && env -u NO_COLOR TERM=vt100 " + environment +
                        " script -qec \"" + program_command() + " " + arguments +
                        "\" /dev/null > '" + output + "'";
  int status = run_shell(command);
  run.made = true;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(output, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  run.output = bytes.str();
  std::filesystem::remove(output);
  return run;
}

bool same_error_line(const std::string& expected, const std::string& actual) {
  return actual == expected;
}

}  // namespace quorveld::testing_support
