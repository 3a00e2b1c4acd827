// The native file system of Windows on a real temporary folder. The other
// program that holds a file is this test process: Wine enforces sharing
// modes between Windows processes of one prefix, and so does Windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "support/program.h"
#include "support/system.h"
#include "system/native_file_system.h"
#include "system/windows_text.h"

namespace quorveld {
namespace {

using testing_support::ScratchFolder;

// Googletest builds this fixture anew for each test, so every test starts with its own scratch
// folder and file system. A bulletin test puts old content through folder_, opens, stages and
// replaces through files_, then reads back through folder_, so it checks what lies on disk rather
// than what the file system reports.
class NativeFileSystem : public testing::Test {
 protected:
  // Opens `name` as another program would, with `access` and `share`.
  HANDLE open_as_other(const std::string& name, DWORD access, DWORD share) const {
    // OPEN_EXISTING creates nothing, so a test has to put the file first. The caller owns the raw
    // handle and must close it; a failed open returns INVALID_HANDLE_VALUE.
    return ::CreateFileW(std::filesystem::path(folder_.path(name)).wstring().c_str(), access, share,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  ScratchFolder folder_;
  std::unique_ptr<FileSystem> files_ = open_native_file_system();
};

// Reads to the end; a read that fails shows as "<failed: REASON>".
std::string read_all(InputFile& file) {
  std::string bytes;
  // Seven bytes at a time make longer contents take several reads: the nine bytes of
  // "abcdef\r\n\x1a" need at least two.
  char buffer[7];
  std::size_t count = 0;
  for (;;) {
    Status read = file.read(buffer, sizeof buffer, &count);
    if (!read.ok()) {
      return bytes + "<failed: " + read.reason() + ">";
    }
    // Only a successful read of zero bytes is the end. A short count is not, since a pipe may hand
    // over less than the buffer holds.
    if (count == 0) {
      return bytes;
    }
    bytes.append(buffer, count);
  }
}

TEST_F(NativeFileSystem, ReadsTheLogWhileOthersWriteIt) {
  folder_.put("MAIL.LOG", "abc");
  testing_support::Appender mail_processor(folder_.path("MAIL.LOG"));
  std::unique_ptr<InputFile> log;
  ASSERT_TRUE(files_->open_log(folder_.path("MAIL.LOG"), &log).ok());
  // These bytes arrive after the log was opened, so a reader that fixed the size at opening would
  // stop after "abc". A text-mode read would drop the carriage return and stop at \x1a; both must
  // come through as data.
  ASSERT_TRUE(mail_processor.append("def\r\n\x1a"));
  EXPECT_EQ(read_all(*log), "abcdef\r\n\x1a");
}

TEST_F(NativeFileSystem, NeverOpensAFolder) {
  std::unique_ptr<InputFile> input;
  std::unique_ptr<BulletinFile> output;
  for (const Status& opened :
       {files_->open_config(folder_.path(), &input), files_->open_log(folder_.path(), &input),
        files_->open_bulletin(folder_.path(), &output)}) {
    EXPECT_FALSE(opened.ok());
    EXPECT_EQ(opened.reason(), "Is a directory");
  }
  EXPECT_FALSE(files_->open_log(folder_.path("missing"), &input).ok());
  // A missing bulletin alone would be created, so this case takes away its folder, which opening
  // does not create.
  EXPECT_FALSE(files_->open_bulletin(folder_.path("no/such/folder"), &output).ok());
}

// The bytes are written as they are, with no carriage return added; a
// longer old content is cut, a shorter one grows, and opening and closing
// alone changes nothing. (While the file is held, nobody else can read it.)
TEST_F(NativeFileSystem, KeepsABulletinUntilItIsReplacedWhole) {
  // The new content is 12 bytes. Over 100 old bytes a missing cut would leave 88 stale ones at the
  // end; over 3 the file has to grow.
  for (const std::string& old : {std::string(100, 'o'), std::string("old")}) {
    folder_.put("OUT.ANS", old);
    std::unique_ptr<BulletinFile> screen;
    ASSERT_TRUE(files_->open_bulletin(folder_.path("OUT.ANS"), &screen).ok());
    screen->close();
    EXPECT_EQ(folder_.get("OUT.ANS"), old) << "opened and closed only";
    ASSERT_TRUE(files_->open_bulletin(folder_.path("OUT.ANS"), &screen).ok());
    // Staging leaves OUT.ANS as it is; replace_bulletin puts the new bytes in its place. The close
    // must come before folder_ reads the file back.
    ASSERT_TRUE(screen->stage("line\r\nbare\n\x1a").ok());
    ASSERT_TRUE(replace_bulletin(*screen).ok());
    screen->close();
    EXPECT_EQ(folder_.get("OUT.ANS"), "line\r\nbare\n\x1a") << "old content " << old.size();
  }
}

// A file reached under two spellings has one id; another file has another.
TEST_F(NativeFileSystem, OneFileUnderEveryNameHasOneId) {
  folder_.put("MAIL.LOG", "log");
  folder_.put("OTHER.LOG", "other");
  std::string backslashed = folder_.path("MAIL.LOG");
  // Only the separators change, so the two paths differ as text but name one file. An id made from
  // the path string would fail the comparisons below.
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  std::unique_ptr<InputFile> log;
  std::unique_ptr<InputFile> other;
  ASSERT_TRUE(files_->open_log(folder_.path("MAIL.LOG"), &log).ok());
  ASSERT_TRUE(files_->open_config(folder_.path("OTHER.LOG"), &other).ok());
  EXPECT_NE(log->id(), other->id());
  PathInfo info;
  ASSERT_TRUE(files_->inspect(backslashed, &info).ok());
  EXPECT_EQ(info.kind, PathInfo::Kind::kFile);
  EXPECT_EQ(info.id, log->id());
  EXPECT_EQ(info.size, 3u);
  EXPECT_TRUE(info.folder_exists);
  // The log has to be closed first: a bulletin does not open while a reader holds the file, even
  // one that shares it.
  log.reset();
  std::unique_ptr<BulletinFile> screen;
  ASSERT_TRUE(files_->open_bulletin(backslashed, &screen).ok());
  EXPECT_EQ(screen->id(), info.id);
  // A held file can still be looked at.
  ASSERT_TRUE(files_->inspect(folder_.path("MAIL.LOG"), &info).ok());
  EXPECT_EQ(info.id, screen->id());

  // A missing path is an answer and not an error: inspect succeeds, kind says the file is missing,
  // and folder_exists tells whether its folder is there.
  ASSERT_TRUE(files_->inspect(folder_.path("gone/NEW.ANS"), &info).ok());
  EXPECT_EQ(info.kind, PathInfo::Kind::kMissing);
  EXPECT_FALSE(info.folder_exists);
  ASSERT_TRUE(files_->inspect(folder_.path(), &info).ok());
  EXPECT_EQ(info.kind, PathInfo::Kind::kFolder);
}

TEST_F(NativeFileSystem, AHeldScreenFileDeniesEveryOtherReaderAndWriter) {
  folder_.put("OUT.ANS", "last night's");
  std::unique_ptr<BulletinFile> screen;
  ASSERT_TRUE(files_->open_bulletin(folder_.path("OUT.ANS"), &screen).ok());
  // The other program offers every sharing mode, so a refusal can only come from the held
  // bulletin, which shares neither reading nor writing.
  for (DWORD access : {DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE}}) {
    HANDLE other =
        open_as_other("OUT.ANS", access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE) << "access " << access;
    EXPECT_EQ(::GetLastError(), DWORD{ERROR_SHARING_VIOLATION}) << "access " << access;
    // An unexpected handle left open would keep the file busy and make the reopening at the end
    // fail as well.
    if (other != INVALID_HANDLE_VALUE) {
      ::CloseHandle(other);
    }
  }
  std::unique_ptr<BulletinFile> second;
  EXPECT_FALSE(files_->open_bulletin(folder_.path("OUT.ANS"), &second).ok())
      << "the same file twice in one run";
  // The object lives on after this, so it is close() and not the destructor that frees the file.
  screen->close();
  EXPECT_TRUE(files_->open_bulletin(folder_.path("OUT.ANS"), &second).ok())
      << "free again once closed";
}

TEST_F(NativeFileSystem, AScreenFileAnotherProgramHasOpenIsLeftAsItWas) {
  struct Case {
    const char* name;
    DWORD access;
    DWORD share;
  };
  // The first program denies nothing, yet the open must fail because the bulletin itself tolerates
  // no other reader. The second refuses through its own share mode of 0.
  const Case cases[] = {
      {"a reader that lets others read and write", GENERIC_READ,
       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
      {"a writer that denies everything", GENERIC_WRITE, 0},
  };
  for (const Case& c : cases) {
    folder_.put("OUT.ASC", "the other program's bulletin");
    HANDLE other = open_as_other("OUT.ASC", c.access, c.share);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << c.name;
    std::unique_ptr<BulletinFile> screen;
    // The status is kept and the other handle closed before the checks; otherwise the writer that
    // denies everything would also keep folder_ from reading the file.
    Status opened = files_->open_bulletin(folder_.path("OUT.ASC"), &screen);
    ::CloseHandle(other);
    EXPECT_FALSE(opened.ok()) << c.name;
    EXPECT_EQ(opened.reason(),
              "held by another program (" + system_message(ERROR_SHARING_VIOLATION) + ")")
        << c.name;
    EXPECT_EQ(folder_.get("OUT.ASC"), "the other program's bulletin") << c.name;
  }
}

TEST_F(NativeFileSystem, TakesBackslashesAndForwardSlashes) {
  std::filesystem::create_directory(folder_.path("BBS"));
  std::string backslashed = folder_.path("BBS");
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  // Neither bulletin exists yet, so each open creates its own. The different extensions show which
  // spelling failed.
  for (const std::string& path :
       {backslashed + "\\MAILSTAT.ANS", folder_.path("BBS/MAILSTAT.ASC")}) {
    std::unique_ptr<BulletinFile> screen;
    ASSERT_TRUE(files_->open_bulletin(path, &screen).ok()) << path;
    EXPECT_TRUE(screen->stage("x").ok());
    EXPECT_TRUE(replace_bulletin(*screen).ok());
    screen->close();
  }
  EXPECT_EQ(folder_.get("BBS/MAILSTAT.ANS"), "x");
  EXPECT_EQ(folder_.get("BBS/MAILSTAT.ASC"), "x");
}

// The configuration is DOS text: its path bytes are characters of the OEM
// code page, here 0x82, which is "é" in code page 437 and 850.
TEST_F(NativeFileSystem, ReadsPathBytesInTheOemCodePage) {
  // A hex escape runs on while hex digits follow; the dot ends this one at 82.
  const std::string oem_name = "CAF\x82.ANS";
  wchar_t expected[16] = {};
  // Windows converts the name itself, so the test holds for other OEM code pages too. The length
  // -1 includes the closing zero: in code page 437 that is 9 characters, within the 16.
  ASSERT_GT(::MultiByteToWideChar(CP_OEMCP, 0, oem_name.c_str(), -1, expected, 16), 0);
  std::unique_ptr<BulletinFile> screen;
  ASSERT_TRUE(files_->open_bulletin(folder_.path(oem_name), &screen).ok());
  ASSERT_TRUE(screen->stage("x").ok());
  ASSERT_TRUE(replace_bulletin(*screen).ok());
  screen->close();
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder_.path("")) / expected))
      << "OEM code page " << ::GetOEMCP();
  if (::GetOEMCP() == 437 || ::GetOEMCP() == 850) {
    EXPECT_EQ(std::wstring(expected), L"CAF\u00e9.ANS");
  }
}

TEST_F(NativeFileSystem, APipedLogEndsWhenItsWriterCloses) {
  testing_support::LogPipe pipe;
  ASSERT_TRUE(pipe.created());
  // The writer needs its own thread because it waits for a reader, which arrives only when
  // open_log runs on this one. It closes the pipe even without a reader, and that close is what
  // ends read_all.
  std::thread writer([&] {
    if (pipe.wait_for_reader()) {
      pipe.write("first ");
      pipe.write("second");
    }
    pipe.close();
  });
  std::unique_ptr<InputFile> log;
  Status opened = files_->open_log(pipe.path(), &log);
  // No assertion may stand between starting the thread and joining it: a failed ASSERT returns at
  // once, and destroying a thread not yet joined terminates the process.
  std::string bytes = opened.ok() ? read_all(*log) : "";
  writer.join();
  ASSERT_TRUE(opened.ok()) << opened.message();
  EXPECT_EQ(bytes, "first second");
}

}  // namespace
}  // namespace quorveld
