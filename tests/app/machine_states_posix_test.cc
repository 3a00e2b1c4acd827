// The states of the machine a nightly run meets, as --check foresees them
// and as the run then behaves on the same machine: a bulletin another
// program holds, a file system full or without free inodes, one that cannot
// give a new file a bulletin's permissions, and a log that is no file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "check/report_lines.h"
#include "support/config_file.h"
#include "support/fault_fixtures.h"
#include "support/mounts.h"
#include "support/program.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

// The configuration line of value `value` in config_file().
std::string line_of(int value) {
  return std::to_string(2 * value + 3);
}

// The check's findings, each whole, and its exit code, on the machine as it
// is now.
struct Checked {
  int exit_code = -1;
  std::vector<std::string> findings;  // the summary line first
};

Checked check(const ScratchFolder& folder) {
  ProgramResult result = run_program(folder, {"--check"});
  return {result.exit_code, findings_lines(result.output)};
}

// The finding about value `value`, which must be its first.
std::string finding_of(const Checked& checked, int value) {
  const std::string lead = ": value " + std::to_string(value) + ",";
  for (const std::string& line : checked.findings) {
    if (line.find(lead) != std::string::npos) {
      return line;
    }
  }
  return "(no finding of value " + std::to_string(value) + ")";
}

ino_t inode_of(const std::string& path) {
  struct stat info = {};
  ::stat(path.c_str(), &info);
  return info.st_ino;
}

// Fills the file system of `folder` to its last byte, or (with `inodes`)
// takes its every free inode, with files named FILL*.
void fill(const std::string& folder, bool inodes) {
  if (inodes) {
    for (int n = 0;; ++n) {
      int fd = ::open((folder + "/FILL" + std::to_string(n)).c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0) {
        ASSERT_EQ(errno, ENOSPC);
        return;
      }
      ::close(fd);
    }
  }
  int fd = ::open((folder + "/FILL").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const std::string block(512, 'x');
  while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
  }
  while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

constexpr const char* kHeld = "held by another program (Resource temporarily unavailable)";
constexpr const char* kHeldFix =
    ". Fix: close the program that holds it, or run QUORVELD once it has let go (lslocks names "
    "the programs that hold locks).";

// What another program holds: a bulletin by flock, its folder by flock (as
// another run does), or a bulletin by a record lock on part of it, which
// holds one written in place (it has another hard link) and not one that is
// replaced. The check calls each that a run fails on an error of that
// bulletin, first, in the run's words; the run fails on it.
TEST(MachineStates, ABulletinAnotherProgramHoldsIsAnErrorOfTheCheckAsOfTheRun) {
  enum class Lock { kFlock, kFolder, kRecord, kRecordOnAReplacedOne };
  struct Row {
    const char* name;
    Lock lock;
    const char* reason;  // as the check and the run give it; none where the run completes
  };
  const Row rows[] = {
      {"flock", Lock::kFlock, kHeld},
      {"the folder's flock", Lock::kFolder,
       "its folder is held by another program (Resource temporarily unavailable)"},
      {"a record lock, written in place", Lock::kRecord, kHeld},
      {"a record lock, replaced", Lock::kRecordOnAReplacedOne, nullptr},
  };
  for (const Row& row : rows) {
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file());
    folder.put("MAIL.LOG", kLog);
    put_last_night(folder);
    if (row.lock == Lock::kRecord) {
      ASSERT_EQ(::link(folder.path("OUT.ANS").c_str(), folder.path("OTHER.ANS").c_str()), 0);
    }
    const std::string held = row.lock == Lock::kFolder ? folder.path() : folder.path("OUT.ANS");
    int fd = ::open(held.c_str(), (row.lock == Lock::kFolder ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    ASSERT_GE(fd, 0) << row.name;
    if (row.lock == Lock::kFlock || row.lock == Lock::kFolder) {
      ASSERT_EQ(::flock(fd, LOCK_EX), 0) << row.name;
    } else {
      struct flock lock = {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      lock.l_start = 100;
      lock.l_len = 10;
      ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0) << row.name;
    }
    Checked checked = check(folder);
    ProgramResult run = run_program(folder, {"--quiet"});
    ::close(fd);
    if (row.reason == nullptr) {
      EXPECT_EQ(checked.exit_code, 0) << row.name << ": " << checked.findings[0];
      EXPECT_EQ(run.exit_code, 0) << row.name << ": " << run.errors;
      continue;
    }
    EXPECT_EQ(checked.exit_code, 2) << row.name;
    EXPECT_EQ(checked.findings.at(1),
              "error: value 3, line " + line_of(3) +
                  ": the ANSI bulletin \"OUT.ANS\" would fail to open: " + row.reason + kHeldFix)
        << row.name;
    EXPECT_EQ(run.exit_code, 1) << row.name;
    EXPECT_EQ(run.errors,
              "quorveld: OUT.ANS: cannot open for writing: " + std::string(row.reason) + "\n")
        << row.name;
    expect_last_night(folder, row.name);
  }
}

// Tonight's ANSI bulletin from kLog, as a run on a roomy disk writes it.
std::string tonights_ansi() {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  EXPECT_EQ(run_program(folder).exit_code, 0);
  return folder.get("OUT.ANS");
}

// The bulletins in disk/, last night's in each, and the log and
// configuration beside them.
void put_bulletins_on_the_disk(const ScratchFolder& folder) {
  folder.put("QUORVELD.CFG", config_file({{kAnsiPathValue, "disk/OUT.ANS"},
                                          {kAsciiPathValue, "disk/OUT.ASC"},
                                          {kRipPathValue, "disk/NEW.RIP"}}));
  folder.put("MAIL.LOG", kLog);
  folder.put("disk/OUT.ANS", "last night's ANSI");
  folder.put("disk/OUT.ASC", "last night's ASCII");
}

// A full file system, or one without a free inode, has no room for a staged
// file: a bulletin there is written in place, into the space it holds
// (tmpfs gives every file a page, ample for a bulletin), which the check
// warns of, naming the room; a missing one (NEW.RIP) cannot be made, an
// error of the check and a failure of the run, which then leaves every
// bulletin as it was. With room for it, the run replaces each bulletin.
TEST(MachineStates, AFullTmpfsHasTheBulletinsWrittenInPlace) {
  for (bool inodes : {false, true}) {
    const char* what = inodes ? "no free inode" : "no free byte";
    ScratchFolder folder;
    ASSERT_EQ(::mkdir(folder.path("disk").c_str(), 0755), 0);
    SmallTmpfs disk(folder.path("disk"), "size=64k,nr_inodes=16");
    if (!disk.why_not().empty()) {
      GTEST_SKIP() << disk.why_not();
    }
    put_bulletins_on_the_disk(folder);
    fill(folder.path("disk"), inodes);
    const ino_t ansi = inode_of(folder.path("disk/OUT.ANS"));
    Checked checked = check(folder);
    EXPECT_EQ(checked.exit_code, 2) << what;
    const std::string room = inodes ? "bytes and 0 inodes free" : "0 bytes and ";
    EXPECT_NE(finding_of(checked, kAnsiPathValue)
                  .find("warning: value 3, line " + line_of(3) +
                        ": the ANSI bulletin \"disk/OUT.ANS\" has no room for a new file beside "
                        "it: its file system has "),
              std::string::npos)
        << what << ": " << finding_of(checked, kAnsiPathValue);
    EXPECT_NE(finding_of(checked, kAnsiPathValue).find(room), std::string::npos) << what;
    EXPECT_NE(finding_of(checked, kRipPathValue)
                  .find("error: value 5, line " + line_of(5) +
                        ": the RIP bulletin \"disk/NEW.RIP\" would fail to be written: "),
              std::string::npos)
        << what << ": " << finding_of(checked, kRipPathValue);
    ProgramResult run = run_program(folder, {"--quiet"});
    EXPECT_EQ(run.exit_code, 1) << what;
    EXPECT_EQ(run.errors,
              "quorveld: disk/NEW.RIP: cannot write: its file system has no room for a new file "
              "beside it (No space left on device)\n")
        << what;
    EXPECT_EQ(folder.get("disk/OUT.ANS"), "last night's ANSI") << what;
    EXPECT_EQ(folder.get("disk/OUT.ASC"), "last night's ASCII") << what;
    EXPECT_FALSE(folder.exists("disk/NEW.RIP")) << what;

    // Without the missing one, the run completes, in place.
    folder.put("QUORVELD.CFG", config_file({{kAnsiPathValue, "disk/OUT.ANS"},
                                            {kAsciiPathValue, "disk/OUT.ASC"},
                                            {kRipPathValue, "NONE"}}));
    checked = check(folder);
    EXPECT_EQ(checked.exit_code, 1) << what << ": " << checked.findings[0];
    run = run_program(folder, {"--quiet"});
    EXPECT_EQ(run.exit_code, 0) << what << ": " << run.errors;
    EXPECT_EQ(folder.get("disk/OUT.ANS"), tonights_ansi()) << what;
    EXPECT_EQ(inode_of(folder.path("disk/OUT.ANS")), ansi) << what << ": written in place";
    EXPECT_EQ(staged_files_at(folder.path("disk")), std::vector<std::string>{}) << what;
  }
}

// An ext4 disk whose inodes are all taken has room for tonight's ANSI
// bulletin, which needs three blocks of 1 KiB where last night's held one,
// beside it but no inode for a new file: the run writes it in place, as the
// check says, and every bulletin is tonight's.
TEST(MachineStates, AnExt4DiskWithoutFreeInodesHasTheBulletinWrittenInPlace) {
  ScratchFolder folder;
  const std::string image = folder.path("disk.img"), disk = folder.path("disk");
  ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
  if (std::string why_not = mount_small_disk(image, disk, "-N 16"); !why_not.empty()) {
    GTEST_SKIP() << why_not;
  }
  folder.put("QUORVELD.CFG", config_file({{kAnsiPathValue, "disk/OUT.ANS"}}));
  folder.put("MAIL.LOG", kLog);
  folder.put("disk/OUT.ANS", "last night's ANSI");
  fill(disk, true);
  const ino_t ansi = inode_of(folder.path("disk/OUT.ANS"));
  Checked checked = check(folder);
  ProgramResult run = run_program(folder, {"--quiet"});
  std::string bulletin = folder.get("disk/OUT.ANS");
  std::vector<std::string> staged = staged_files_at(disk);
  ino_t after = inode_of(folder.path("disk/OUT.ANS"));
  ::umount(disk.c_str());
  EXPECT_EQ(checked.exit_code, 1);
  EXPECT_NE(
      finding_of(checked, kAnsiPathValue).find(" and 0 inodes free, so a run writes tonight's "),
      std::string::npos)
      << finding_of(checked, kAnsiPathValue);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(bulletin, tonights_ansi());
  EXPECT_EQ(after, ansi) << "written in place";
  EXPECT_EQ(staged, std::vector<std::string>{});
}

// A file system that cannot give a new file the bulletin's permissions (FAT
// through FUSE has no chmod), as strace makes it: the check tries what the
// run tries on a new file of its own, and warns that the bulletin is written
// in place; the run that does so is in faults_posix_test.cc.
TEST(MachineStates, TheCheckWarnsOfAFileSystemWithoutChmod) {
  if (!std::string(QUORVELD_EMULATOR).empty() ||
      run_shell("strace -o /dev/null -e inject=fchmod:error=ENOSYS true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "strace is missing or cannot trace here (or would trace the emulator)";
  }
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  put_last_night(folder);
  ASSERT_EQ(::chmod(folder.path("OUT.ANS").c_str(), 0644), 0);
  ASSERT_EQ(::chmod(folder.path("OUT.ASC").c_str(), 0600), 0);
  const std::string report = folder.path() + ".report";
  int status = run_shell("cd " + quoted(folder.path()) +
                         " && strace -f -qq -o /dev/null -e trace=fchmod -e "
                         "inject=fchmod:error=ENOSYS " +
                         program_command() + " --check >" + quoted(report) + " 2>&1");
  Checked checked{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                  findings_lines(read_whole_file(report))};
  std::filesystem::remove(report);
  EXPECT_EQ(checked.exit_code, 1);
  EXPECT_EQ(finding_of(checked, kAnsiPathValue),
            "warning: value 3, line " + line_of(3) +
                ": the ANSI bulletin \"OUT.ANS\" stands on a file system that cannot give a new "
                "file what it has (as FAT through FUSE has no chmod): its permissions could not "
                "be given to a new file (Function not implemented), so a run writes tonight's " +
                std::to_string(tonights_ansi().size()) +
                " bytes over it in place; a caller who reads it meanwhile, or a crash, may meet "
                "it half written. Fix: keep the bulletins on a file system that keeps "
                "permissions and owners, such as ext4.");
  // A new file has the permissions of OUT.ASC already: nothing to change.
  EXPECT_EQ(finding_of(checked, kAsciiPathValue), "(no finding of value 4)");
  EXPECT_EQ(staged_files_in(folder), std::vector<std::string>{});
}

// A log that is no file, as the check says it and a run meets it: a FIFO
// that no program writes to, which the check leaves unread (it would take
// what a run reads) and a run gives up on; a device without end, which both
// read up to a bound and fail on; a device that a Ctrl-Z soon ends, which
// both read up to it.
TEST(MachineStates, ALogThatIsNoFileIsSaidAndEndsTheRun) {
  struct Row {
    const char* log;
    int check_exit_code;
    const char* first_finding;  // of the log, from its problem on
    int run_exit_code;
    const char* run_error;  // the first line on standard error
  };
  const Row rows[] = {
      {"FIFO", 2,
       "the log is a FIFO (named pipe), which the check leaves unread, as what it took a run "
       "would miss: a run reads what a program writes into it, and fails unless one opens it for "
       "writing within 10 seconds",
       1,
       "quorveld: FIFO: cannot open for reading: it is a FIFO (named pipe) that no program "
       "opened for writing within 10 seconds"},
      {"/dev/zero", 2,
       "the log cannot be read to its end: it is a character device, and gave 1048576 bytes "
       "with no end; a log is a file",
       1,
       "quorveld: /dev/zero: cannot read: it is a character device, and gave 1048576 bytes with "
       "no end; a log is a file"},
      {"/dev/urandom", 1,
       "the log is a character device, not a file: a run reads it up to its "
       "first Ctrl-Z (byte ",
       0, "quorveld: /dev/urandom: the log holds no begin line"},
  };
  for (const Row& row : rows) {
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file({{kLogPathValue, row.log}}));
    put_last_night(folder);
    ASSERT_EQ(::mkfifo(folder.path("FIFO").c_str(), 0600), 0);
    Checked checked = check(folder);
    EXPECT_EQ(checked.exit_code, row.check_exit_code) << row.log;
    const std::string lead = std::string(row.check_exit_code == 2 ? "error" : "warning") +
                             ": value 2, line " + line_of(2) + ": " + row.first_finding;
    EXPECT_EQ(finding_of(checked, kLogPathValue).substr(0, lead.size()), lead) << row.log;
    ProgramResult run = run_program(folder, {"--quiet"});
    EXPECT_EQ(run.exit_code, row.run_exit_code) << row.log;
    EXPECT_TRUE(run.errors.starts_with(row.run_error)) << row.log << ": " << run.errors;
    if (row.run_exit_code != 0) {
      expect_last_night(folder, row.log);
    }
  }
}

// A template that is a FIFO is left unread by the check, which would take
// what a run reads from it, or wait for a writer: an error, since a run
// fails on it unless a program writes into it then.
TEST(MachineStates, TheCheckLeavesATemplateThatIsAFifoUnread) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({{kAnsiTemplateValue, "FIFO"}}));
  folder.put("MAIL.LOG", kLog);
  ASSERT_EQ(::mkfifo(folder.path("FIFO").c_str(), 0600), 0);
  Checked checked = check(folder);
  EXPECT_EQ(checked.exit_code, 2);
  EXPECT_NE(finding_of(checked, kAnsiTemplateValue)
                .find("it is a FIFO (named pipe), which only a run reads"),
            std::string::npos)
      << finding_of(checked, kAnsiTemplateValue);
}

// A bulletin that is the log under another name (a hard link) is the log,
// for the check as for the run.
TEST(MachineStates, TheCheckRefusesABulletinHardLinkedToTheLog) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({{kAsciiPathValue, "LINKED.ASC"}}));
  folder.put("MAIL.LOG", kLog);
  ASSERT_EQ(::link(folder.path("MAIL.LOG").c_str(), folder.path("LINKED.ASC").c_str()), 0);
  Checked checked = check(folder);
  EXPECT_EQ(checked.exit_code, 2);
  EXPECT_NE(finding_of(checked, kAsciiPathValue)
                .find("error: value 4, line " + line_of(4) +
                      ": the ASCII bulletin \"LINKED.ASC\" would fail to open: it is the log "
                      "MAIL.LOG."),
            std::string::npos)
      << finding_of(checked, kAsciiPathValue);
  EXPECT_EQ(run_program(folder, {"--quiet"}).exit_code, 1);
  EXPECT_EQ(folder.get("MAIL.LOG"), kLog);
}

}  // namespace
}  // namespace quorveld
