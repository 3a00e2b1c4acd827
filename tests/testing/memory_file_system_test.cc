// The in-memory file system that most tests run on: it must fail where the
// real one would, or those tests prove nothing.
#include "testing/memory_file_system.h"

#include <gtest/gtest.h>

namespace quorveld {
namespace {

// Returns the bytes that came before the end or a failure and leaves the last read's status in
// `status`, so a caller can tell the two apart. `capacity` must not exceed 64, the size of the
// buffer.
std::string read_all(InputFile& file, Status* status, std::size_t capacity = 64) {
  std::string bytes;
  char buffer[64];
  std::size_t count = 0;
  while ((*status = file.read(buffer, capacity, &count)).ok() && count > 0) {
    bytes.append(buffer, count);
  }
  return bytes;
}

TEST(MemoryFileSystem, HoldsABulletinExclusivelyUntilItIsClosed) {
  MemoryFileSystem files;
  files.add_file("OUT.ANS", "last night's");
  std::unique_ptr<BulletinFile> first, second;
  ASSERT_TRUE(files.open_bulletin("OUT.ANS", &first).ok());
  EXPECT_EQ(files.contents("OUT.ANS"), "last night's") << "opening changes nothing";
  EXPECT_EQ(files.open_bulletin("OUT.ANS", &second).reason(),
            "held by another program (Resource temporarily unavailable)");
  // The refused open does not count as an open file.
  EXPECT_EQ(files.open_count(), 1);
  first->close();
  EXPECT_EQ(files.open_count(), 0);
  EXPECT_TRUE(files.open_bulletin("OUT.ANS", &second).ok());

  // OUT.ASC was never added as a file; the lock alone makes the open fail.
  files.lock_elsewhere("OUT.ASC");
  EXPECT_FALSE(files.open_bulletin("OUT.ASC", &first).ok());
}

TEST(MemoryFileSystem, InjectsEachFault) {
  MemoryFileSystem files;
  files.add_file("MAIL.LOG", "0123456789");
  // Of ten bytes the first six, offsets 0 to 5, still arrive; the read at offset 6 then fails
  // instead of reporting the end.
  files.fail_reads_at("MAIL.LOG", 6);
  std::unique_ptr<InputFile> log;
  ASSERT_TRUE(files.open_log("MAIL.LOG", &log).ok());
  Status status;
  EXPECT_EQ(read_all(*log, &status), "012345");
  EXPECT_EQ(status.message(), "MAIL.LOG: cannot read: Input/output error");

  files.add_file("OUT.ANS", "last night's");
  files.fail_writes("OUT.ANS");
  files.add_file("OUT.ASC", "last night's");
  files.fail_close("OUT.ASC");
  std::unique_ptr<BulletinFile> ansi, ascii;
  ASSERT_TRUE(files.open_bulletin("OUT.ANS", &ansi).ok());
  ASSERT_TRUE(files.open_bulletin("OUT.ASC", &ascii).ok());
  EXPECT_EQ(ansi->stage("tonight's").operation(), Operation::kWrite);
  // The close fault already shows while staging, and the operation in the status tells it from a
  // write fault.
  EXPECT_EQ(ascii->stage("tonight's").operation(), Operation::kClose);
  EXPECT_EQ(files.contents("OUT.ANS"), "last night's") << "a failed staging changes nothing";
  ansi->close();
  // Events record attempts, so both failed stagings are listed. OUT.ASC is still open here and has
  // no close entry.
  EXPECT_EQ(files.events(),
            (std::vector<std::string>{"log MAIL.LOG", "screen OUT.ANS", "screen OUT.ASC",
                                      "stage OUT.ANS", "stage OUT.ASC", "close OUT.ANS"}));
}

TEST(MemoryFileSystem, DeliversShortReadsAsAPipeWould) {
  MemoryFileSystem files;
  files.add_file("MAIL.LOG", "0123456789");
  files.limit_reads_to(3);
  std::unique_ptr<InputFile> log;
  ASSERT_TRUE(files.open_log("MAIL.LOG", &log).ok());
  char buffer[16];
  std::size_t count = 0;
  // The buffer has room for 16 bytes, but the limit gives 3.
  ASSERT_TRUE(log->read(buffer, sizeof buffer, &count).ok());
  EXPECT_EQ(count, 3u);
  Status status;
  // The other seven bytes come as 3, 3 and 1, and only the empty read after them ends the loop.
  EXPECT_EQ(read_all(*log, &status), "3456789");
  EXPECT_TRUE(status.ok());
}

TEST(MemoryFileSystem, KnowsOneFileUnderTwoNamesAndMissingFolders) {
  MemoryFileSystem files;
  files.add_file("MAIL.LOG", "log");
  files.add_link("./MAIL.LOG", "MAIL.LOG");
  // The content equals that of MAIL.LOG, so the differing ids cannot come from the bytes.
  files.add_file("OTHER.LOG", "log");
  PathInfo log, alias, other;
  ASSERT_TRUE(files.inspect("MAIL.LOG", &log).ok());
  ASSERT_TRUE(files.inspect("./MAIL.LOG", &alias).ok());
  ASSERT_TRUE(files.inspect("OTHER.LOG", &other).ok());
  EXPECT_EQ(log.id, alias.id);
  EXPECT_NE(log.id, other.id);

  std::unique_ptr<BulletinFile> screen;
  EXPECT_EQ(files.open_bulletin("gone/OUT.ASC", &screen).reason(), "No such file or directory");
  // With the folder added, a bulletin that does not exist yet opens in it, while the folder itself
  // is refused.
  files.add_directory("here");
  EXPECT_TRUE(files.open_bulletin("here/OUT.ASC", &screen).ok());
  EXPECT_EQ(files.open_bulletin("here", &screen).reason(), "Is a directory");
}

}  // namespace
}  // namespace quorveld
