// The file services the run needs, one small interface so that the program
// runs on the operating system's files (native_file_system.cc, with
// file_system_linux.cc or file_system_windows.cc) and tests on files held in
// memory (testing/memory_file_system.h). Files are raw byte streams here; the DOS text
// conventions are applied on top (text_file.h for reading, the bulletin
// writers for writing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/status.h"
#include "system/bulletin_file.h"
#include "system/file_id.h"

namespace quorveld {

class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads up to `capacity` bytes into `buffer` and sets *count to the number
  // read; *count is 0 only at the end of the file. A short count is not the
  // end: pipes and growing files deliver what they have.
  virtual Status read(char* buffer, std::size_t capacity, std::size_t* count) = 0;
  virtual FileId id() const = 0;
  // The size when the file was opened; 0 for a pipe.
  virtual std::uint64_t size() const = 0;
  // Whether read_at() works: the file is a regular file, which can be read
  // at any offset.
  virtual bool positional() const { return false; }
  // Reads as read() does, but from `offset`, leaving the place read() goes
  // on from where it was; several threads may call it at once. *count is 0
  // only at the end of the file. Fails when positional() is false.
  virtual Status read_at(std::uint64_t offset, char* buffer, std::size_t capacity,
                         std::size_t* count);
  // Why the file, looked at now, is no longer what was opened: it is smaller
  // than size() ("it has 120 bytes now, 3400 when it was opened"), or its
  // path names another file now, or none. Empty while it is as it was or
  // has only grown, and for what has no size to compare (a pipe).
  virtual std::string changed_since_opened() const { return ""; }
};

// The words of changed_since_opened() for a file that is smaller now.
inline std::string smaller_than_opened(std::uint64_t now, std::uint64_t opened) {
  return "it has " + std::to_string(now) + " bytes now, " + std::to_string(opened) +
         " when it was opened";
}
inline constexpr const char* kRenamedSinceOpened = "another file has its name now";
inline constexpr const char* kGoneSinceOpened = "nothing has its name now";

inline Status InputFile::read_at(std::uint64_t, char*, std::size_t, std::size_t* count) {
  *count = 0;
  return Status::failure(Operation::kRead, "", "the file cannot be read at an offset");
}

// No system opens a path with a NUL byte in it as written: it would name the
// shorter path before the NUL.
inline constexpr const char* kNulInPath = "the path holds a NUL byte";

inline bool holds_nul(std::string_view path) {
  return path.find('\0') != std::string_view::npos;
}

// What is at a path, found without changing anything.
struct PathInfo {
  enum class Kind { kMissing, kFile, kFolder, kOther };
  Kind kind = Kind::kMissing;
  // Whether the folder the path names its file in exists.
  bool folder_exists = false;
  FileId id;               // for a file or another kind of entry
  std::uint64_t size = 0;  // for a file
  // Why this user could not open the file for writing, or create it in its
  // folder where it is missing, as far as its attributes and rights tell
  // without opening it: "it is read-only", "no permission to write it", ...
  // with the system's own words. Empty when nothing stands in the way.
  std::string write_refusal;
  // Why a run would write the file in place rather than replace it through
  // a staged file (BulletinFile::in_place_reason), as far as can be told
  // without making anything; empty when it would replace it.
  std::string in_place_reason;
  // For another kind of entry: what it is ("a FIFO (named pipe)", "a
  // character device", ...), and whether reading it takes what another
  // program sends into it, or waits for it (a FIFO, a terminal), so that
  // only a run may read it.
  std::string other_kind;
  bool stream = false;
};

// Where a log is a FIFO, how long a run waits for a program to open it for
// writing before it fails.
inline constexpr int kSecondsToWaitForAWriter = 10;
// A log that is a device (not a file, not a pipe) is read up to a Ctrl-Z,
// its end, or this many bytes: /dev/zero has no end.
inline constexpr std::uint64_t kLargestDeviceLog = std::uint64_t{1} << 20;

// What only trying tells of writing a bulletin now, found without changing
// anything anyone can see (the run's own locks are tried and let go at
// once, and a new file made as the run makes its staged file is gone
// again): who holds it, what a new file beside it could not be given, and
// the room on its file system.
struct BulletinOutlook {
  // Why a run could not hold it now, in the run's words: another program
  // holds it, or its folder. Empty otherwise.
  std::string held;
  // The same for a bulletin written in place, which a record lock on any
  // part of it also holds.
  std::string held_in_place;
  // Why a new file beside it could not be given what decides access to it
  // (a file system without chmod refuses its permissions), in the run's
  // words; the run then writes it in place. Empty where it could, or where
  // that cannot be tried.
  std::string new_file_refusal;
  // The room on its file system, where the system can tell.
  struct Room {
    bool known = false;
    std::uint64_t device = 0;  // which file system: the room is shared on one
    std::uint64_t block_size = 1;
    std::uint64_t free_blocks = 0;
    std::uint64_t free_inodes = 0;
    // The system's words for a file system without room ("No space left on
    // device").
    std::string full;
  } room;
  // The blocks of room.block_size that the bulletin holds, which a write in
  // place fills again.
  std::uint64_t blocks_held = 0;
};

// Whether a file name keeps the spaces at its end: POSIX keeps them; Windows
// drops them (and trailing dots) whenever it opens or names a file.
extern const bool kFileNamesKeepTrailingSpaces;

// Whether a text file ends its lines with CR LF: on Windows, as its standard
// output does in a file; on POSIX a line ends with LF alone.
extern const bool kTextLinesEndWithCrLf;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens the configuration file for reading, with no sharing restriction of
  // its own.
  virtual Status open_config(const std::string& path, std::unique_ptr<InputFile>* file) = 0;
  // Opens the log for reading without taking any lock, so that the mail
  // processor may read and write it meanwhile.
  virtual Status open_log(const std::string& path, std::unique_ptr<InputFile>* file) = 0;
  // Opens a sysop's template for reading, as the log is opened.
  virtual Status open_template(const std::string& path, std::unique_ptr<InputFile>* file) = 0;
  // Opens a bulletin for writing, held exclusively, and its folder with it:
  // it fails when another holder has either. Nothing is changed: an existing
  // file keeps its content, and a missing one is not made until it is
  // replaced (replace_bulletins). A folder never opens, nor a path with a
  // NUL byte, nor a path through a symbolic link (as its last part or as any
  // folder on the way) that someone other than the user or the link's
  // folder's owner planted in a folder that others may write to.
  virtual Status open_bulletin(const std::string& path, std::unique_ptr<BulletinFile>* file) = 0;
  // Looks at a path without opening it for writing.
  virtual Status inspect(const std::string& path, PathInfo* info) = 0;
  // Looks ahead at writing the bulletin at `path`, a file or a missing one
  // in a folder that exists; where nothing can be told, *outlook says
  // nothing.
  virtual void look_ahead(const std::string& path, BulletinOutlook* outlook) {
    static_cast<void>(path);
    *outlook = BulletinOutlook();
  }
  // The path as this system compares file names, so that two paths to one
  // file that does not exist yet can be told apart from two files: made
  // absolute, and on Windows with "/" and "\" alike and letters of either
  // case alike. Paths with equal keys name one file.
  virtual std::string path_key(const std::string& path) = 0;
  // Where names differ by case, the path of a file in the folder `path`
  // names whose name is the path's own in other letters' case ("quorveld.cfg"
  // for "QUORVELD.CFG"), when there is one and nothing is at `path`; empty
  // otherwise, and always where names do not differ by case (Windows).
  virtual std::string name_in_other_case(const std::string& path) = 0;
};

}  // namespace quorveld
