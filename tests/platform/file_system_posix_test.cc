// The native file system on a real temporary folder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/native_file_system.h"

namespace quorveld {
namespace {

class NativeFileSystem : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/quorveld-fs-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  // Returns an empty string for a missing file as well as for an empty one, so a test that expects
  // "" must know from elsewhere that the file exists.
  std::string get(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::string folder_;
  std::unique_ptr<FileSystem> files_ = open_native_file_system();
};

TEST_F(NativeFileSystem, ReadsTheLogWhileOthersWriteIt) {
  put("MAIL.LOG", "abc");
  int writer = ::open(path("MAIL.LOG").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(writer, 0);
  std::unique_ptr<InputFile> log;
  ASSERT_TRUE(files_->open_log(path("MAIL.LOG"), &log).ok());
  // These bytes arrive after the log was opened, so the read below must go by the file's present
  // length, not by its length at opening.
  ASSERT_EQ(::write(writer, "def", 3), 3);
  char buffer[16];
  std::size_t count = 0;
  ASSERT_TRUE(log->read(buffer, sizeof buffer, &count).ok());
  EXPECT_EQ(std::string(buffer, count), "abcdef");
  ASSERT_TRUE(log->read(buffer, sizeof buffer, &count).ok());
  EXPECT_EQ(count, 0u);
  ::close(writer);
}

TEST_F(NativeFileSystem, NeverOpensADirectory) {
  std::unique_ptr<InputFile> input;
  std::unique_ptr<OutputFile> output;
  EXPECT_FALSE(files_->open_config(folder_, &input).ok());
  EXPECT_FALSE(files_->open_log(folder_, &input).ok());
  EXPECT_FALSE(files_->create_screen(folder_, &output).ok());
  EXPECT_FALSE(files_->open_log(path("missing"), &input).ok());
  // A missing file is created, but a missing folder on its path is not.
  EXPECT_FALSE(files_->create_screen(path("no/such/folder"), &output).ok());
}

TEST_F(NativeFileSystem, CreatesAScreenFileWritableByAllLessTheUmask) {
  // The mask belongs to the whole process, so it is fixed here for a known result and put back
  // right after the file is created. Mode 0666 less 022 gives 0644.
  mode_t old_mask = ::umask(022);
  std::unique_ptr<OutputFile> screen;
  ASSERT_TRUE(files_->create_screen(path("NEW.ANS"), &screen).ok());
  ::umask(old_mask);
  EXPECT_TRUE(screen->write("bulletin").ok());
  EXPECT_TRUE(screen->close().ok());
  struct stat info;
  ASSERT_EQ(::stat(path("NEW.ANS").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(get("NEW.ANS"), "bulletin");
}

TEST_F(NativeFileSystem, TruncatesAScreenFileOnlyOnceItsLockIsHeld) {
  put("HELD.ANS", "another run's bulletin");
  int holder = ::open(path("HELD.ANS").c_str(), O_RDONLY);
  // flock locks belong to the open file description, so this descriptor conflicts with the one
  // create_screen opens even within one process. The call must fail rather than wait, since
  // nothing else would release the lock, and the old text must survive the failed attempt.
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  std::unique_ptr<OutputFile> screen;
  EXPECT_FALSE(files_->create_screen(path("HELD.ANS"), &screen).ok());
  EXPECT_EQ(get("HELD.ANS"), "another run's bulletin");
  ::close(holder);

  ASSERT_TRUE(files_->create_screen(path("HELD.ANS"), &screen).ok());
  EXPECT_EQ(get("HELD.ANS"), "");
  std::unique_ptr<OutputFile> second;
  // The first screen is still open and holds the lock, so the second attempt fails.
  EXPECT_FALSE(files_->create_screen(path("HELD.ANS"), &second).ok())
      << "the same file twice in one run";
}

TEST_F(NativeFileSystem, ReportsAFullDevice) {
  std::unique_ptr<OutputFile> screen;
  // On Linux this device opens normally but fails every write for lack of space, so the error must
  // come from write() itself and not wait for close().
  ASSERT_TRUE(files_->create_screen("/dev/full", &screen).ok());
  EXPECT_FALSE(screen->write("x").ok());
}

}  // namespace
}  // namespace quorveld
