// Runs the real quorveld binary in a test's scratch folder through the shell,
// with standard output a pipe (so not a terminal), and stops it when it does
// not end within the time limit. The Windows build's tests
// use windows/support/program.h instead; CMake puts the one for the system on
// the include path.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/time_limit.h"
#include "testing/scratch_folder.h"

namespace quorveld::testing_support {

// The shell words that start the program, for a test that builds a command
// line of its own: in a cross build its emulator comes first
// (QUORVELD_EMULATOR: shell words, empty for a native build).
inline std::string program_command() {
  return std::string(QUORVELD_EMULATOR) + "'" + QUORVELD_BINARY + "'";
}

struct ProgramResult {
  int exit_code = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// A command line run by the shell, started at once. Waiting for it ends
// kProgramTimeLimit after the start at the latest: the command is killed
// then, and the test fails with the command line.
class StartedCommand {
 public:
  // With `read_output`, its standard output is a pipe that wait() reads.
  StartedCommand(std::string command, bool read_output) : command_(std::move(command)) {
    int ends[2] = {-1, -1};
    if (read_output && ::pipe2(ends, O_CLOEXEC) != 0) {
      return;
    }
    start_ = std::chrono::steady_clock::now();
    pid_ = ::fork();
    if (pid_ == 0) {
      // A process group of its own, so that ending it on time ends whatever
      // it started too, and nothing else.
      ::setpgid(0, 0);
      if (read_output) {
        ::dup2(ends[1], STDOUT_FILENO);
      }
      ::execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid_ > 0) {
      ::setpgid(pid_, pid_);  // either side may set it first
    }
    if (read_output) {
      ::close(ends[1]);
      output_fd_ = ends[0];
    }
  }
  StartedCommand(const StartedCommand&) = delete;
  StartedCommand& operator=(const StartedCommand&) = delete;
  ~StartedCommand() { wait(); }

  // The shell's process id, which is the program's once the shell has
  // started it (the command ends with exec).
  pid_t pid() const { return pid_; }

  // Reads standard output to its end, when it is read, and waits for the
  // command to end. Returns its wait status, or -1 when it did not start or
  // did not end in time; once it has ended, the same again.
  int wait() {
    if (!waited_) {
      waited_ = true;
      status_ = wait_for_end();
    }
    return status_;
  }

  const std::string& output() const { return output_; }

  // Sends `signal` to the command's own process while it is this process's
  // child and not yet waited for, so that its id cannot belong to anything
  // else; false, and nothing sent, otherwise.
  bool signal(int signal) const { return pid_ > 0 && !waited_ && ::kill(pid_, signal) == 0; }

  // The one child of the command's process (the program a tracer started),
  // for a look at it in /proc; -1 when it has none or more.
  pid_t its_child() const { return pid_ > 0 && !waited_ ? only_child() : -1; }

  // Sends `signal` to the one child of the command's process (the program a
  // tracer started), and only to it: the child is held by a pidfd before it
  // is checked to be the command's, so an id that ended and came back as
  // another process's is never signalled. False, and nothing sent, when the
  // command has ended or has no child.
  bool signal_its_child(int signal) const {
    if (pid_ <= 0 || waited_) {
      return false;
    }
    pid_t child = only_child();
    if (child <= 0) {
      return false;
    }
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (pidfd < 0) {
      return false;
    }
    bool sent = parent_of(child) == pid_ &&
                ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
    ::close(pidfd);
    return sent;
  }

 private:
  // The one child of the command's process, or -1 when it has none or more.
  pid_t only_child() const {
    std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) +
                           "/children");
    pid_t child = -1;
    pid_t another = -1;
    children >> child >> another;
    return another == -1 ? child : -1;
  }

  // The parent of process `pid` as /proc tells it, or -1.
  static pid_t parent_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) {
      return -1;
    }
    std::istringstream fields(line.substr(name_end + 1));
    char state = 0;
    pid_t parent = -1;
    fields >> state >> parent;
    return parent;
  }

  std::chrono::milliseconds time_left() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(start_ + kProgramTimeLimit -
                                                                 std::chrono::steady_clock::now());
  }

  int wait_for_end() {
    if (pid_ < 0) {
      ADD_FAILURE() << "cannot start: " << command_;
      return -1;
    }
    read_output();
    int status = 0;
    for (;;) {
      pid_t ended = ::waitpid(pid_, &status, WNOHANG);
      if (ended == pid_) {
        return status;
      }
      if (ended < 0 && errno != EINTR) {
        ADD_FAILURE() << "cannot wait for: " << command_;
        return -1;
      }
      if (time_left().count() <= 0) {
        // Its own group, whose leader is not yet reaped; the process alone
        // should the group not have been made.
        if (::kill(-pid_, SIGKILL) != 0) {
          ::kill(pid_, SIGKILL);
        }
        ::waitpid(pid_, &status, 0);
        ADD_FAILURE() << "did not end within " << kProgramTimeLimit.count()
                      << " s and was killed: " << command_;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void read_output() {
    if (output_fd_ < 0) {
      return;
    }
    pollfd readable = {output_fd_, POLLIN, 0};
    for (long left = time_left().count(); left > 0; left = time_left().count()) {
      int ready = ::poll(&readable, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) {
        continue;
      }
      if (ready <= 0) {
        break;
      }
      char buffer[4096];
      ssize_t got = ::read(output_fd_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got <= 0) {
        break;
      }
      output_.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(output_fd_);
    output_fd_ = -1;
  }

  std::string command_;
  std::chrono::steady_clock::time_point start_;
  pid_t pid_ = -1;
  int output_fd_ = -1;
  bool waited_ = false;
  int status_ = -1;
  std::string output_;
};

// Whether this kernel gives pidfds (Linux 5.3 or newer), through which
// StartedCommand::signal_its_child holds the process it signals.
inline bool has_pidfds() {
  int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0));
  if (pidfd < 0) {
    return false;
  }
  ::close(pidfd);
  return true;
}

// Whether strace can run the program here and delay or fail its system
// calls; the reason to skip when it cannot.
inline std::string why_no_strace() {
  if (!std::string(QUORVELD_EMULATOR).empty()) {
    return "strace would see the emulator's calls, not the program's";
  }
  if (std::system("strace -o /dev/null -e trace=none -e inject=getpid:delay_exit=1 true "
                  ">/dev/null 2>&1") != 0) {
    return "strace is missing or cannot trace here";
  }
  return "";
}

// Runs a shell command line to its end, within the time limit; returns its
// wait status (-1 when it did not end in time).
inline int run_shell(const std::string& command) {
  return StartedCommand(command, false).wait();
}

// A wait status in words, for a message: "exit status 1", "signal 11".
inline std::string wait_status_words(int status) {
  if (status == -1) {
    return "no end in time";
  }
  if (WIFSIGNALED(status)) {
    return "signal " + std::to_string(WTERMSIG(status));
  }
  return "exit status " + std::to_string(WEXITSTATUS(status));
}

// Shell quoting: the word between single quotes, each quote in it closed,
// escaped and opened again.
inline std::string quoted(const std::string& word) {
  std::string out(1, '\'');
  for (char c : word) {
    if (c == '\'') {
      out.append("'\\''");
    } else {
      out.push_back(c);
    }
  }
  out.push_back('\'');
  return out;
}

// A run that has not ended after this long is ended, with exit code 124, so
// that a hang fails the test in seconds rather than the whole suite.
inline constexpr int kRunLimitSeconds = 30;

// Runs the program in `folder` with `arguments` and `environment` (NAME=value
// words put before the command), for at most kRunLimitSeconds.
inline ProgramResult run_program(const ScratchFolder& folder,
                                 const std::vector<std::string>& arguments = {},
                                 const std::string& environment = "") {
  std::ostringstream words;
  words << "cd " << quoted(folder.path()) << " && " << environment << " exec timeout -k 1 "
        << kRunLimitSeconds << " " << program_command();
  for (const std::string& argument : arguments) {
    words << ' ' << quoted(argument);
  }
  // Standard error goes to a file beside the folder, not into it.
  const std::string errors = folder.path() + ".stderr";
  words << " </dev/null 2>" << quoted(errors);
  StartedCommand program(words.str(), true);
  int status = program.wait();
  ProgramResult result;
  result.exit_code = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = program.output();
  result.errors = read_whole_file(errors);
  std::filesystem::remove(errors);
  return result;
}

// Runs the program with a standard output whose reading end is already
// closed, as `quorveld | true` gives it; its output is lost.
inline ProgramResult run_program_with_output_closed(
    const ScratchFolder& folder, const std::vector<std::string>& arguments = {}) {
  // The program (after its emulator in a cross build) comes in as "$@".
  std::ostringstream words;
  words << "cd " << quoted(folder.path())
        << " && bash -c '\"$@\" </dev/null | true; exit ${PIPESTATUS[0]}' bash "
        << program_command();
  for (const std::string& argument : arguments) {
    words << ' ' << quoted(argument);
  }
  const std::string errors = folder.path() + ".stderr";
  words << " 2>" << quoted(errors);
  ProgramResult result;
  int status = std::system(words.str().c_str());
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.errors = read_whole_file(errors);
  std::filesystem::remove(errors);
  return result;
}

}  // namespace quorveld::testing_support
