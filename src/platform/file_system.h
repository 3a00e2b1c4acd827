// The file services the run needs, one small interface so that the program
// runs on the operating system's files (file_system_posix.cc) and tests on
// files held in memory (memory_file_system.h). Files are raw byte streams
// here; the DOS text conventions are applied on top by text_file.h.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace quorveld {

class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads up to `capacity` bytes into `buffer` and sets *count to the number
  // read; *count is 0 only at the end of the file. A short count is not the
  // end: pipes and growing files deliver what they have.
  virtual Status read(char* buffer, std::size_t capacity, std::size_t* count) = 0;
};

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes all of `bytes`, or fails.
  virtual Status write(std::string_view bytes) = 0;
  // Releases the file and its lock. After close() the file is not used again;
  // a file dropped without close() is closed silently.
  virtual Status close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens the configuration file for reading, with no sharing restriction of
  // its own.
  virtual Status open_config(const std::string& path, std::unique_ptr<InputFile>* file) = 0;
  // Opens the log for reading without taking any lock, so that the mail
  // processor may read and write it meanwhile.
  virtual Status open_log(const std::string& path, std::unique_ptr<InputFile>* file) = 0;
  // Opens a screen file for writing, creating it when it is missing, held
  // exclusively: it fails when another holder has it locked, and only once
  // the lock is held is the file truncated to zero length. A directory never
  // opens, for reading or for writing.
  virtual Status create_screen(const std::string& path, std::unique_ptr<OutputFile>* file) = 0;
};

}  // namespace quorveld
