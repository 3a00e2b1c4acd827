// What the program tests need from the operating system, one file per
// system (system_posix.cc, system_windows.cc, with the log stand-ins of
// Windows in windows/support/windows_files.cc): another program holding a
// file, a mail processor appending to its log, a log through a pipe, links,
// a full device, and the system's words for a fault.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorveld::testing_support {

// Holds a file the way another program on the board would while it writes
// it: with flock(LOCK_EX) on POSIX, with share mode 0 on Windows. The hold
// ends when the object goes.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path);
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile();
  bool held() const { return held_; }

 private:
  std::intptr_t handle_ = -1;
  bool held_ = false;
};

// What the program printed with a terminal for its standard output.
struct TerminalRun {
  bool made = false;    // false where no terminal can be made here
  std::string why_not;  // why, when not made
  int exit_code = -1;
  std::string output;
};

// Runs QUORVELD_BINARY in `folder` with `arguments` (words for the shell)
// and its standard output a terminal (TERM=vt100, NO_COLOR unset): through
// script(1) on POSIX, with the NAME=value words of `environment` put before
// it.
TerminalRun run_on_a_terminal(const std::string& folder, const std::string& arguments,
                              const std::string& environment);

// Appends to an existing file, each append reaching the file at once, as a
// mail processor writes its log while the run reads it.
class Appender {
 public:
  explicit Appender(const std::string& path);
  Appender(const Appender&) = delete;
  Appender& operator=(const Appender&) = delete;
  ~Appender();
  bool append(std::string_view bytes);

 private:
  std::intptr_t handle_ = -1;
};

// A log that comes through a pipe of this process's own: a FIFO on POSIX, a
// named pipe on Windows. The configuration names path(); the test writes the
// log.
class LogPipe {
 public:
  LogPipe();
  LogPipe(const LogPipe&) = delete;
  LogPipe& operator=(const LogPipe&) = delete;
  ~LogPipe();
  bool created() const;
  const std::string& path() const { return path_; }
  // Waits, for a bounded time, until the program opens the pipe for reading.
  bool wait_for_reader();
  bool write(std::string_view bytes);
  // Ends the log: the reader meets its end once it has read what was written.
  void close();

 private:
  std::string path_;
  std::intptr_t handle_ = -1;
};

// Makes `link` another name of the file `target` (a hard link).
bool make_hard_link(const std::string& link, const std::string& target);
// Makes `link` a symbolic link to `target`; false where the system cannot
// (Windows, without a privilege a sysop's account rarely has).
bool make_symbolic_link(const std::string& link, const std::string& target);
// Whether file names differ only in their letters' case name one file, and
// "\\" separates folders as "/" does: Windows.
bool windows_names();

// Shell words that limit the size of the files the program writes to
// `kilobytes` (ulimit -f), or an empty string where there is no such limit.
std::string file_size_limit(int kilobytes);

// A device on which every write fails because it is full ("/dev/full"), or
// an empty string where the system has none.
std::string full_device();

// The environment words (NAME=value) that make the program's clock say noon
// of `date` ("2026-12-26") in the machine's time zone, through libfaketime,
// with SOURCE_DATE_EPOCH emptied so that the clock counts. An empty string
// where that cannot be done, and *why_not says why.
std::string clock_set_to(const std::string& date, std::string* why_not);

// Whether `actual`, what the program wrote on standard error, says what
// `expected` says. The expected lines give POSIX's reasons; on Windows a
// system error's reason is in Windows' words, so there the line must agree
// up to the reason and give Windows' reason for the same fault.
bool same_error_line(const std::string& expected, const std::string& actual);

// The moment every program the tests start takes for now where a date
// matters (--check's age of the log's last run): 22 December 2026 at noon,
// UTC, the day after the test logs' nights, so that their reports are the
// same on any real day. Each system's file sets SOURCE_DATE_EPOCH to it for
// this process before the tests start, and so for every program they start;
// a test of the clock itself gives it an empty value.
inline constexpr const char* kTestsNow = "1797940800";

}  // namespace quorveld::testing_support
