// Windows stand-ins for what the POSIX fault tests do with file
// descriptors: a mail processor appending to its log, and a named pipe where
// POSIX has a FIFO.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorveld::testing_support {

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

// A log that comes through a named pipe of this process's own. The
// configuration names path(); the test writes the log.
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

}  // namespace quorveld::testing_support
