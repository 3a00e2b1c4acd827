// How the native file system replaces a bulletin, the same on every system:
// through a staged file beside it, in place where a rename would break its
// other links, and leaving nothing behind that a run did not finish. What
// only one system has (permissions, owners, symbolic links, sharing modes)
// is in file_system_linux_test.cc and file_system_windows_test.cc.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fault_fixtures.h"
#include "support/system.h"
#include "system/native_file_system.h"
#include "testing/scratch_folder.h"

namespace quorveld {
namespace {

using testing_support::ScratchFolder;
using testing_support::staged_files_in;
using Names = std::vector<std::string>;

class NativeBulletins : public testing::Test {
 protected:
  // Stages `bytes` for the bulletin `name` and returns the open bulletin.
  std::unique_ptr<BulletinFile> staged(const std::string& name, const std::string& bytes) {
    std::unique_ptr<BulletinFile> screen;
    Status opened = files_->open_bulletin(folder_.path(name), &screen);
    EXPECT_TRUE(opened.ok()) << opened.message();
    if (screen) {
      Status staged = screen->stage(bytes);
      EXPECT_TRUE(staged.ok()) << staged.message();
    }
    return screen;
  }

  ScratchFolder folder_;
  std::unique_ptr<FileSystem> files_ = open_native_file_system();
};

// The new content waits in a staged file beside the bulletin, named as the
// program's own, until the commit renames it over the bulletin.
TEST_F(NativeBulletins, AreReplacedThroughAStagedFileBesideThem) {
  folder_.put("OUT.ANS", "last night's, and longer");
  std::unique_ptr<BulletinFile> screen = staged("OUT.ANS", "tonight's");
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->writes_in_place());
  Names staged = staged_files_in(folder_);
  ASSERT_EQ(staged.size(), 1u);
  EXPECT_TRUE(staged[0].starts_with(".OUT.ANS.quorveld-")) << staged[0];
  EXPECT_EQ(staged[0].size(), std::string(".OUT.ANS.quorveld-XXXXXX").size()) << staged[0];
  EXPECT_EQ(folder_.get(staged[0]), "tonight's");
  ASSERT_TRUE(replace_bulletin(*screen).ok());
  screen->close();
  EXPECT_EQ(folder_.get("OUT.ANS"), "tonight's");
  EXPECT_EQ(staged_files_in(folder_), Names{});
}

// What is staged and never committed goes, and so does a bulletin the run
// created and never wrote; a bulletin that was there stays as it was.
TEST_F(NativeBulletins, NotCommittedLeaveNothingBehind) {
  folder_.put("OLD.ANS", "last night's");
  for (const char* name : {"OLD.ANS", "NEW.ANS"}) {
    std::unique_ptr<BulletinFile> screen = staged(name, "tonight's");
    ASSERT_TRUE(screen) << name;
    screen->close();
  }
  std::unique_ptr<BulletinFile> dropped = staged("DROPPED.ANS", "tonight's");
  dropped.reset();
  EXPECT_EQ(folder_.names(), Names{"OLD.ANS"});
  EXPECT_EQ(folder_.get("OLD.ANS"), "last night's");
}

// A bulletin with another link is written in place, so that both names
// keep sharing it.
TEST_F(NativeBulletins, WithOtherLinksAreWrittenInPlace) {
  folder_.put("LINKED.ANS", "last night's, and longer");
  ASSERT_TRUE(
      testing_support::make_hard_link(folder_.path("OTHER.ANS"), folder_.path("LINKED.ANS")));
  std::unique_ptr<BulletinFile> screen = staged("LINKED.ANS", "tonight's");
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->writes_in_place());
  EXPECT_EQ(staged_files_in(folder_), Names{});
  ASSERT_TRUE(replace_bulletin(*screen).ok());
  screen->close();
  EXPECT_EQ(folder_.get("LINKED.ANS"), "tonight's");
  EXPECT_EQ(folder_.get("OTHER.ANS"), "tonight's");
}

// What a killed run left is removed by the next that replaces the bulletin:
// only names of the program's own pattern for that bulletin.
TEST_F(NativeBulletins, RemoveTheLeftoversOfAKilledRunOnly) {
  folder_.put("OUT.ANS", "last night's");
  folder_.put(".OUT.ANS.quorveld-a1B2c3", "left by a killed run");
  const Names kept = {".OUT.ANS.quorveld-a1B2c", ".OUT.ANS.quorveld-a1B2c3d",
                      ".OUT.ASC.quorveld-a1B2c3", "OUT.ANS.quorveld-a1B2c3"};
  for (const std::string& name : kept) {
    folder_.put(name, "not this run's");
  }
  std::unique_ptr<BulletinFile> screen = staged("OUT.ANS", "tonight's");
  ASSERT_TRUE(screen);
  ASSERT_TRUE(replace_bulletin(*screen).ok());
  screen->close();
  EXPECT_FALSE(folder_.exists(".OUT.ANS.quorveld-a1B2c3"));
  for (const std::string& name : kept) {
    EXPECT_EQ(folder_.get(name), "not this run's") << name;
  }
}

TEST_F(NativeBulletins, APathWithANulByteNeverOpens) {
  const std::string with_nul = folder_.path("OUT.ANS") + std::string(1, '\0') + ".NEW";
  std::unique_ptr<BulletinFile> screen;
  std::unique_ptr<InputFile> input;
  PathInfo info;
  EXPECT_EQ(files_->open_bulletin(with_nul, &screen).reason(), "the path holds a NUL byte");
  EXPECT_EQ(files_->open_log(with_nul, &input).reason(), "the path holds a NUL byte");
  EXPECT_EQ(files_->inspect(with_nul, &info).reason(), "the path holds a NUL byte");
  EXPECT_EQ(folder_.names(), Names{});
}

}  // namespace
}  // namespace quorveld
