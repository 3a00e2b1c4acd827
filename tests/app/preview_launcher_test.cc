// quorveld hands --preview to the preview program beside it; a build without
// that program says so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "support/program.h"

namespace quorveld {
namespace {

using testing_support::ScratchFolder;

TEST(PreviewLaunch, WithoutThePreviewProgramBesideItTheProgramSaysSo) {
  ScratchFolder folder;
  std::filesystem::copy_file(QUORVELD_BINARY, folder.path("quorveld"));
  // The copy is started as the real program is, after its emulator in a
  // cross build.
  std::string command = "cd '" + folder.path() + "' && " + QUORVELD_EMULATOR +
                        "./quorveld --preview out </dev/null >output.txt 2>errors.txt";
  int status = testing_support::run_shell(command);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(folder.get("errors.txt"),
            "quorveld: this build has no preview (libansilove not found)\n");
  EXPECT_EQ(folder.get("output.txt"), "");
  EXPECT_FALSE(folder.exists("out"));
}

}  // namespace
}  // namespace quorveld
