// The native file system on a real temporary folder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/status.h"
#include "support/fault_fixtures.h"
#include "system/native_file_system.h"
#include "system/posix_locks.h"

namespace quorveld {
namespace {

// Googletest builds a new fixture object for each test, so every test starts with an empty folder
// and its own FileSystem, and TearDown deletes the folder with whatever is left in it.
class NativeFileSystem : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorveld-fs-XXXXXX";
    // mkdtemp writes the final name over the X's, so the pattern must be a writable array. A
    // failure here keeps the test body from running.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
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
  // The bytes arrive after the log was opened but before its first read, so the expected "abcdef"
  // shows that the size at opening does not limit what is read.
  ASSERT_EQ(::write(writer, "def", 3), 3);
  char buffer[16];
  std::size_t count = 0;
  ASSERT_TRUE(log->read(buffer, sizeof buffer, &count).ok());
  EXPECT_EQ(std::string(buffer, count), "abcdef");
  // The end of the log is a successful read of 0 bytes, not an error.
  ASSERT_TRUE(log->read(buffer, sizeof buffer, &count).ok());
  EXPECT_EQ(count, 0u);
  ::close(writer);
}

TEST_F(NativeFileSystem, NeverOpensADirectory) {
  std::unique_ptr<InputFile> input;
  std::unique_ptr<BulletinFile> output;
  EXPECT_FALSE(files_->open_config(folder_, &input).ok());
  EXPECT_FALSE(files_->open_log(folder_, &input).ok());
  Status screen = files_->open_bulletin(folder_, &output);
  EXPECT_EQ(screen.message(), folder_ + ": cannot open for writing: Is a directory");
  EXPECT_EQ(files_->open_log(path("missing"), &input).message(),
            path("missing") + ": cannot open for reading: No such file or directory");
  EXPECT_FALSE(files_->open_bulletin(path("no/such/folder"), &output).ok());
}

// What inspect tells of a file or folder the user may not write, and what
// opening it for writing then says. Root may write anything, so as root the
// look and the open are made by a child that has become "nobody".
// Made immutable (chattr +i, as root may) for as long as it lives.
class Immutable {
 public:
  // The exit status of chattr decides made_, so without root or support for the flag the object
  // simply reports false. The path stands between single quotes in the shell command and must not
  // contain one.
  explicit Immutable(const std::string& path)
      : path_(path), made_(std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) == 0) {}
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  // Even root cannot delete an immutable file, so the flag has to go before TearDown removes the
  // folder. An object local to the test body is destroyed before that, also when an ASSERT returns
  // early.
  ~Immutable() {
    if (made_) {
      EXPECT_EQ(std::system(("chattr -i '" + path_ + "'").c_str()), 0) << path_;
    }
  }
  bool made() const { return made_; }

 private:
  std::string path_;
  bool made_;
};

TEST_F(NativeFileSystem, InspectTellsABulletinTheUserMayNotWrite) {
  put("RO.ASC", "last night's");
  ASSERT_EQ(::chmod(path("RO.ASC").c_str(), 0444), 0);
  ASSERT_EQ(::mkdir(path("RO").c_str(), 0555), 0);
  // mkdtemp makes the folder accessible to its owner alone. The child that becomes another user
  // has to pass through it and, for NEW.ASC, create a file in it.
  ASSERT_EQ(::chmod(folder_.c_str(), 0777), 0);
  put("FIXED.ASC", "last night's");
  // The mode lets everyone write, so a refusal can come from the immutable flag alone. That is why
  // its reason is "Operation not permitted", while the mode bits of RO.ASC give "Permission
  // denied".
  ASSERT_EQ(::chmod(path("FIXED.ASC").c_str(), 0666), 0);
  Immutable fixed(path("FIXED.ASC"));
  struct Case {
    std::string path;
    std::string refusal;
  };
  // An empty refusal stands for a bulletin that inspect finds writable and that must then open.
  std::vector<Case> cases = {
      {path("RO.ASC"), "no permission to write it (Permission denied)"},
      {path("RO/NEW.ASC"), "no permission to create a file in its folder (Permission denied)"},
      {path("NEW.ASC"), ""},
  };
  if (fixed.made()) {
    cases.push_back({path("FIXED.ASC"), "no permission to write it (Operation not permitted)"});
  } else {
    // A printed note instead of GTEST_SKIP, which would leave the test and drop the other three
    // cases too.
    std::printf(
        "[ SKIPPED  ] an immutable bulletin: chattr +i needs root and a file system "
        "that has the flag\n");
  }
  for (const Case& c : cases) {
    // The child reports through its exit code, because expectations that failed in it would not
    // reach the parent's results. Code 3 means it could not change user, 4 that inspect failed.
    // _exit also leaves out the exit handlers and buffered output copied from the parent.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group has to change first: once setuid has given up root, setgid to another group
      // would be refused.
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        ::_exit(3);
      }
      PathInfo info;
      std::unique_ptr<BulletinFile> screen;
      bool looked = files_->inspect(c.path, &info).ok();
      bool opened = files_->open_bulletin(c.path, &screen).ok();
      ::_exit(!looked                           ? 4
              : info.write_refusal != c.refusal ? 5
              : opened != c.refusal.empty()     ? 6
                                                : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << c.path << ": child ended with " << status
        << " (5: another refusal, 6: the open disagrees)";
  }
  ::chmod(path("RO").c_str(), 0755);
}

TEST_F(NativeFileSystem, CreatesABulletinWritableByAllLessTheUmask) {
  // The expected mode is 0666 without the bits of 022, which is 0644. The old mask comes back
  // before stage, so with a different starting umask the result depends on the mask in force at
  // open_bulletin.
  mode_t old_mask = ::umask(022);
  std::unique_ptr<BulletinFile> screen;
  ASSERT_TRUE(files_->open_bulletin(path("NEW.ANS"), &screen).ok());
  ::umask(old_mask);
  EXPECT_TRUE(screen->stage("bulletin").ok());
  EXPECT_TRUE(replace_bulletin(*screen).ok());
  screen->close();
  struct stat info;
  ASSERT_EQ(::stat(path("NEW.ANS").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(get("NEW.ANS"), "bulletin");
}

TEST_F(NativeFileSystem, KeepsABulletinUntilItIsReplacedWhole) {
  put("OLD.ANS", "last night's longer bulletin");
  std::unique_ptr<BulletinFile> screen;
  ASSERT_TRUE(files_->open_bulletin(path("OLD.ANS"), &screen).ok());
  EXPECT_EQ(get("OLD.ANS"), "last night's longer bulletin");
  // The new text is shorter than the old, so a leftover tail of last night's bytes would show in
  // the last comparison.
  ASSERT_TRUE(screen->stage("tonight's").ok());
  EXPECT_EQ(get("OLD.ANS"), "last night's longer bulletin") << "staged only";
  ASSERT_TRUE(replace_bulletin(*screen).ok());
  EXPECT_EQ(get("OLD.ANS"), "tonight's");
}

TEST_F(NativeFileSystem, ABulletinHeldElsewhereDoesNotOpenAndKeepsItsContent) {
  put("HELD.ANS", "another run's bulletin");
  // A flock belongs to the open file description, not to the process, so a second open in this
  // same process can play the other program. Closing the descriptor below releases the lock.
  int holder = ::open(path("HELD.ANS").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  std::unique_ptr<BulletinFile> screen;
  EXPECT_EQ(files_->open_bulletin(path("HELD.ANS"), &screen).reason(),
            "held by another program (Resource temporarily unavailable)");
  EXPECT_EQ(get("HELD.ANS"), "another run's bulletin");
  ::close(holder);

  ASSERT_TRUE(files_->open_bulletin(path("HELD.ANS"), &screen).ok());
  // screen still has the file open here, so this attempt must fail although both come from one
  // process and one FileSystem.
  std::unique_ptr<BulletinFile> second;
  EXPECT_FALSE(files_->open_bulletin(path("HELD.ANS"), &second).ok())
      << "the same file twice in one run";
}

// A record lock another process holds on part of a file is seen without
// taking one, and keeps this process from taking one; once it is gone, both
// go through.
TEST_F(NativeFileSystem, SeesAndMeetsTheRecordLockOfAnotherProcess) {
  put("SHARED.ANS", "a caller's door has it open");
  // Record locks belong to a process and never conflict with its own, so the holder must be a
  // child. It reports on ready and keeps its lock until done reaches its end.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // Takes a lock on the first bytes, says so, and keeps it until the test
    // closes its end of `done`.
    ::close(ready[0]);
    ::close(done[1]);
    int fd = ::open(path("SHARED.ANS").c_str(), O_RDWR);
    struct flock lock = {};
    // A shared lock on the first 4 bytes is all the child takes; F_SETLK returns at once instead
    // of waiting if it cannot be had.
    lock.l_type = F_RDLCK;
    lock.l_len = 4;
    char said = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    char until = 0;
    // The read below returns 0 once every write end of done is closed, which is why the child
    // first closed its own copy; otherwise it would wait forever.
    bool told = ::write(ready[1], &said, 1) == 1;
    ::_exit(told && ::read(done[0], &until, 1) == 0 ? 0 : 1);
  }
  ::close(ready[1]);
  ::close(done[0]);
  char said = 0;
  // Blocks until the child has tried its lock, so the checks that follow cannot run too early.
  EXPECT_EQ(::read(ready[0], &said, 1), 1);
  EXPECT_EQ(said, 'y');
  int fd = ::open(path("SHARED.ANS").c_str(), O_RDWR);
  EXPECT_TRUE(record_locked_elsewhere(fd));
  EXPECT_TRUE(held_by_a_record_lock(take_record_lock(fd)));
  ::close(done[1]);
  int status = 0;
  // The kernel drops a process's record locks when it ends, so after this wait the lock is
  // certainly gone.
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  ::close(ready[0]);
  EXPECT_FALSE(record_locked_elsewhere(fd));
  EXPECT_EQ(take_record_lock(fd), 0);
  ::close(fd);
}

// The lock needs no bulletin to exist: another holder of the folder keeps a
// missing bulletin from opening as much as an existing one, while the
// bulletins of one run share their folder.
TEST_F(NativeFileSystem, AFolderHeldElsewhereKeepsEvenAMissingBulletinFromOpening) {
  put("OLD.ANS", "last night's");
  int holder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  // Two pointers, so that the first bulletin is still open when the second one in the same folder
  // is opened.
  std::unique_ptr<BulletinFile> screen, other;
  for (const char* name : {"NEW.ANS", "OLD.ANS"}) {
    EXPECT_EQ(files_->open_bulletin(path(name), &screen).reason(),
              "its folder is held by another program (Resource temporarily unavailable)")
        << name;
  }
  ::close(holder);
  ASSERT_TRUE(files_->open_bulletin(path("NEW.ANS"), &screen).ok());
  EXPECT_TRUE(files_->open_bulletin(path("OLD.ANS"), &other).ok()) << "one run, one folder";
  EXPECT_FALSE(std::filesystem::exists(path("NEW.ANS"))) << "opening makes nothing";
}

// A missing bulletin appears only when its whole content takes its name,
// and never over a file that another program made meanwhile.
TEST_F(NativeFileSystem, AMissingBulletinAppearsWholeAndNeverOverAFileMadeMeanwhile) {
  std::unique_ptr<BulletinFile> screen;
  ASSERT_TRUE(files_->open_bulletin(path("NEW.ANS"), &screen).ok());
  ASSERT_TRUE(screen->stage("tonight's").ok());
  EXPECT_FALSE(std::filesystem::exists(path("NEW.ANS"))) << "staged only";
  ASSERT_TRUE(replace_bulletin(*screen).ok());
  EXPECT_EQ(get("NEW.ANS"), "tonight's");
  screen->close();

  ASSERT_TRUE(files_->open_bulletin(path("RACE.ANS"), &screen).ok());
  ASSERT_TRUE(screen->stage("tonight's").ok());
  // The name was free when the bulletin was opened and staged, and is taken just before the
  // replacement. The last step must therefore refuse an existing name by itself, not rely on the
  // earlier look.
  put("RACE.ANS", "another program's");
  EXPECT_EQ(replace_bulletin(*screen).message(), path("RACE.ANS") + ": cannot write: File exists");
  screen->close();
  EXPECT_EQ(get("RACE.ANS"), "another program's");
  EXPECT_EQ(testing_support::staged_files_at(folder_), std::vector<std::string>{});
}

TEST_F(NativeFileSystem, ReportsAFullDevice) {
  std::unique_ptr<BulletinFile> screen;
  // Opening and staging both succeed; the full device shows itself when the bytes are written to
  // it, which for a device happens in replace_bulletin.
  ASSERT_TRUE(files_->open_bulletin("/dev/full", &screen).ok());
  ASSERT_TRUE(screen->stage("x").ok());
  EXPECT_TRUE(screen->writes_in_place()) << "a device";
  EXPECT_EQ(replace_bulletin(*screen).message(),
            "/dev/full: cannot write: No space left on device");
}

TEST_F(NativeFileSystem, OneFileUnderEveryNameHasOneId) {
  put("MAIL.LOG", "log");
  ASSERT_EQ(::link(path("MAIL.LOG").c_str(), path("HARD.LOG").c_str()), 0);
  ASSERT_EQ(::symlink("MAIL.LOG", path("SOFT.LOG").c_str()), 0);
  // The same bytes as MAIL.LOG in a separate file, so an id drawn from the content would fail the
  // comparison below.
  put("OTHER.LOG", "log");
  std::unique_ptr<InputFile> log;
  ASSERT_TRUE(files_->open_log(path("MAIL.LOG"), &log).ok());
  for (const char* name : {"MAIL.LOG", "HARD.LOG", "SOFT.LOG", "./MAIL.LOG", "OTHER.LOG"}) {
    PathInfo info;
    ASSERT_TRUE(files_->inspect(path(name), &info).ok()) << name;
    EXPECT_EQ(info.kind, PathInfo::Kind::kFile) << name;
    EXPECT_EQ(info.id == log->id(), std::string(name) != "OTHER.LOG") << name;
  }
  PathInfo missing;
  // A missing folder is no error for inspect: it succeeds with kMissing, and folder_exists tells
  // this case from a missing file in an existing folder.
  ASSERT_TRUE(files_->inspect(path("gone/NEW.ANS"), &missing).ok());
  EXPECT_EQ(missing.kind, PathInfo::Kind::kMissing);
  EXPECT_FALSE(missing.folder_exists);
  ASSERT_TRUE(files_->inspect(path("NEW.ANS"), &missing).ok());
  EXPECT_TRUE(missing.folder_exists);
}

// A link in a folder that others may write to, or that has the sticky bit
// (as /tmp has), is followed only when the user or the folder's owner made
// it; in any other folder every link is followed.
TEST_F(NativeFileSystem, FollowsOnlyTrustedLinksInSharedFolders) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root to make a link owned by another user";
  }
  const std::string refused =
      "a symbolic link in a folder others may write to, made by neither you nor the folder's "
      "owner";
  struct Case {
    mode_t mode;
    bool shared;
  };
  const Case cases[] = {
      {01777, true},  // everyone's, with the sticky bit
      {0777, true},   // everyone's
      {01775, true},  // the sticky bit alone
      {0775, false},  // its group's only
      {0755, false},
  };
  put("TARGET", "precious");
  ASSERT_EQ(::mkdir(path("victim").c_str(), 0755), 0);
  put("victim/OUT.ASC", "precious");
  for (const Case& c : cases) {
    char name[16];
    std::snprintf(name, sizeof name, "shared%04o", static_cast<unsigned>(c.mode));
    const std::string shared = path(name);
    const std::string row = std::string(name) + ": ";
    // The umask trims the mode given to mkdir, so the exact bits, sticky bit included, are set by
    // the chmod that follows.
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.mode), 0);
    ASSERT_EQ(::chown(shared.c_str(), 1234, 1234), 0);
    // Three links to one file differ only in their owner: root, who runs the test, the folder's
    // owner 1234, and a third user, 4321. lchown changes the link itself, where chown would change
    // TARGET.
    ASSERT_EQ(::symlink(path("TARGET").c_str(), (shared + "/MINE.ANS").c_str()), 0);
    ASSERT_EQ(::symlink(path("TARGET").c_str(), (shared + "/OWNERS.ANS").c_str()), 0);
    ASSERT_EQ(::lchown((shared + "/OWNERS.ANS").c_str(), 1234, 1234), 0);
    ASSERT_EQ(::symlink(path("TARGET").c_str(), (shared + "/PLANTED.ANS").c_str()), 0);
    ASSERT_EQ(::lchown((shared + "/PLANTED.ANS").c_str(), 4321, 4321), 0);
    // The same links met as a folder on the way.
    ASSERT_EQ(::symlink("../victim", (shared + "/screens").c_str()), 0);
    ASSERT_EQ(::lchown((shared + "/screens").c_str(), 4321, 4321), 0);
    ASSERT_EQ(::symlink("../victim", (shared + "/mine").c_str()), 0);
    const std::string planted_reason = c.shared ? refused : "";
    for (const char* trusted : {"/MINE.ANS", "/OWNERS.ANS", "/mine/OUT.ASC"}) {
      // Declared inside the loop so that each bulletin is let go before the next path, which may
      // lead to the same file, is opened.
      std::unique_ptr<BulletinFile> screen;
      EXPECT_TRUE(files_->open_bulletin(shared + trusted, &screen).ok()) << row << trusted;
    }
    for (const char* planted : {"/PLANTED.ANS", "/screens/OUT.ASC"}) {
      std::unique_ptr<BulletinFile> screen;
      EXPECT_EQ(files_->open_bulletin(shared + planted, &screen).reason(), planted_reason)
          << row << planted;
    }
    if (c.shared) {
      std::unique_ptr<BulletinFile> screen;
      // Taken step by step, the ".." after the link leads from victim to the scratch folder, which
      // holds no "screens". The expected reason thus shows that the first link is already refused.
      EXPECT_EQ(files_->open_bulletin(shared + "/screens/../screens/OUT.ASC", &screen).reason(),
                refused)
          << row << "/screens/../screens/OUT.ASC";
    }
    EXPECT_EQ(get("TARGET"), "precious") << row;
    EXPECT_EQ(get("victim/OUT.ASC"), "precious") << row;
  }
}

struct stat status_of(const std::string& path) {
  // lstat describes a link itself, not what it leads to. A path that cannot be looked up leaves
  // the zeros set here.
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

// The staged file has the bulletin's permissions (and, for root, its owner
// and group) before it is renamed over it, so the bulletin never has other
// ones.
TEST_F(NativeFileSystem, GivesTheStagedFileTheBulletinsPermissionsAndOwner) {
  put("OLD.ANS", "last night's");
  // A mode that the common umask 022 would not give a new file, so a staged file that has it must
  // have got it from the bulletin.
  ASSERT_EQ(::chmod(path("OLD.ANS").c_str(), 0640), 0);
  bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(path("OLD.ANS").c_str(), 1234, 5678), 0);
  }
  ino_t old_inode = status_of(path("OLD.ANS")).st_ino;
  std::unique_ptr<BulletinFile> screen;
  ASSERT_TRUE(files_->open_bulletin(path("OLD.ANS"), &screen).ok());
  ASSERT_TRUE(screen->stage("tonight's").ok());
  EXPECT_FALSE(screen->writes_in_place());
  std::vector<std::string> staged = testing_support::staged_files_at(folder_);
  ASSERT_EQ(staged.size(), 1u);
  EXPECT_EQ(status_of(path(staged[0])).st_mode & 07777, 0640u) << "before the rename";
  EXPECT_EQ(get("OLD.ANS"), "last night's");
  ASSERT_TRUE(replace_bulletin(*screen).ok());
  screen->close();
  EXPECT_EQ(get("OLD.ANS"), "tonight's");
  EXPECT_TRUE(testing_support::staged_files_at(folder_).empty());
  struct stat now = status_of(path("OLD.ANS"));
  // The staged file existed beside the old one, so their inode numbers differ; the same number
  // here would mean the old file had been overwritten.
  EXPECT_NE(now.st_ino, old_inode) << "a new file, renamed over the old";
  EXPECT_EQ(now.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(now.st_uid, 1234u);
    EXPECT_EQ(now.st_gid, 5678u);
  }
}

// A bulletin with other links keeps them, so it is written in place (and
// keeps its inode), as is one whose folder cannot hold a staged file's
// longer name.
TEST_F(NativeFileSystem, WritesInPlaceWhatARenameWouldBreak) {
  // File names on the usual Linux file systems end at 255 bytes. A staged name adds a dot,
  // ".quorveld-" and six characters, 17 in all, so 250 would become 267.
  const std::string long_name(250, 'L');
  // The old text is longer than the new, so writing in place must also cut the file to its new
  // length.
  put("LINKED.ANS", "last night's, and longer");
  ASSERT_EQ(::link(path("LINKED.ANS").c_str(), path("OTHER.ANS").c_str()), 0);
  put(long_name, "last night's, and longer");
  for (const std::string& name : {std::string("LINKED.ANS"), long_name}) {
    ino_t inode = status_of(path(name)).st_ino;
    PathInfo info;
    ASSERT_TRUE(files_->inspect(path(name), &info).ok());
    std::unique_ptr<BulletinFile> screen;
    ASSERT_TRUE(files_->open_bulletin(path(name), &screen).ok()) << name.size();
    ASSERT_TRUE(screen->stage("tonight's").ok());
    EXPECT_EQ(screen->in_place_reason(),
              name == long_name ? "the name of a staged file beside it would be too long"
                                : "it has other hard links, which keep sharing it");
    EXPECT_EQ(info.in_place_reason, screen->in_place_reason()) << "--check says the same";
    EXPECT_EQ(get(name), "last night's, and longer") << "not before the commit";
    ASSERT_TRUE(replace_bulletin(*screen).ok());
    screen->close();
    EXPECT_EQ(get(name), "tonight's") << name.size();
    EXPECT_EQ(status_of(path(name)).st_ino, inode) << name.size();
  }
  EXPECT_EQ(get("OTHER.ANS"), "tonight's") << "the other link sees the new content";
}

// A bulletin that is a link the sysop made to a file elsewhere: the file is
// replaced in its own folder, and the link stays a link.
TEST_F(NativeFileSystem, ReplacesTheFileALinkLeadsTo) {
  ASSERT_EQ(::mkdir(path("elsewhere").c_str(), 0755), 0);
  put("elsewhere/OUT.ASC", "last night's");
  ASSERT_EQ(::symlink("elsewhere/OUT.ASC", path("LINK.ASC").c_str()), 0);
  std::unique_ptr<BulletinFile> screen;
  ASSERT_TRUE(files_->open_bulletin(path("LINK.ASC"), &screen).ok());
  ASSERT_TRUE(screen->stage("tonight's").ok());
  // Staging happens in the folder of the real file, since a rename works only within one file
  // system and the link may lead to another.
  EXPECT_EQ(testing_support::staged_files_at(path("elsewhere")).size(), 1u)
      << "staged beside the file";
  ASSERT_TRUE(replace_bulletin(*screen).ok());
  screen->close();
  EXPECT_TRUE(S_ISLNK(status_of(path("LINK.ASC")).st_mode));
  EXPECT_EQ(get("elsewhere/OUT.ASC"), "tonight's");
}

// Of what matches the pattern of a killed run's leftovers, only regular
// files of the user's own go (the names are in native_file_system_test.cc).
TEST_F(NativeFileSystem, RemovesOnlyRegularFilesOfItsOwnAsLeftovers) {
  put("OUT.ANS", "last night's");
  // All the leftovers made here fit the pattern of a dot, the bulletin's name, ".quorveld-" and
  // six characters, so nothing but their kind and owner can decide which of them stay.
  put(".OUT.ANS.quorveld-a1B2c3", "left by a killed run");
  ASSERT_EQ(::symlink("OUT.ANS", path(".OUT.ANS.quorveld-link00").c_str()), 0);
  ASSERT_EQ(::mkdir(path(".OUT.ANS.quorveld-fold00").c_str(), 0755), 0);
  if (::geteuid() == 0) {
    put(".OUT.ANS.quorveld-other0", "another user's");
    ASSERT_EQ(::chown(path(".OUT.ANS.quorveld-other0").c_str(), 4321, 4321), 0);
  }
  std::unique_ptr<BulletinFile> screen;
  ASSERT_TRUE(files_->open_bulletin(path("OUT.ANS"), &screen).ok());
  ASSERT_TRUE(screen->stage("tonight's").ok());
  ASSERT_TRUE(replace_bulletin(*screen).ok());
  screen->close();
  EXPECT_FALSE(std::filesystem::exists(path(".OUT.ANS.quorveld-a1B2c3")));
  EXPECT_TRUE(std::filesystem::is_symlink(path(".OUT.ANS.quorveld-link00")));
  EXPECT_TRUE(std::filesystem::is_directory(path(".OUT.ANS.quorveld-fold00")));
  if (::geteuid() == 0) {
    EXPECT_TRUE(std::filesystem::exists(path(".OUT.ANS.quorveld-other0")));
  }
}

}  // namespace
}  // namespace quorveld
