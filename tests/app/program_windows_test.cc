// The real program on Windows, where the command line is UTF-16 and the
// configuration's paths are OEM code page bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/config_file.h"
#include "support/program.h"
#include "support/screens.h"
#include "testing/test_logs.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

const std::string& kLog = testing_support::kEchomailNight;

// A configuration named in UTF-16 on the command line, naming its bulletin in
// OEM bytes, reaches the files of those names.
TEST(ProgramOnWindows, TakesTheConfigurationPathAsTyped) {
  if (::GetOEMCP() != 437 && ::GetOEMCP() != 850) {
    GTEST_SKIP() << "written for code page 437 or 850, not " << ::GetOEMCP();
  }
  ScratchFolder folder;
  const std::string config = config_file({{kAsciiPathValue, "R\x82SUM\x82.ASC"}});
  std::filesystem::path folder_path(folder.path(""));
  { std::ofstream(folder_path / L"CAF\u00c9.CFG", std::ios::binary) << config; }
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = run_program_wide(folder, {L"CAF\u00c9.CFG"});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.output, closing_screen());
  EXPECT_TRUE(std::filesystem::exists(folder_path / L"R\u00e9SUM\u00e9.ASC"));
}

TEST(ProgramOnWindows, RefusesAnArgumentTheOemCodePageCannotHold) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = run_program_wide(folder, {L"\u4e2d.CFG"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(
      result.errors,
      "quorveld: argument 1: cannot read the command line: a character that the OEM code page "
      "cannot hold\n");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"MAIL.LOG", "QUORVELD.CFG"}));
}

// No preview program lies beside the Windows build's quorveld.exe.
TEST(ProgramOnWindows, WithoutThePreviewProgramBesideItTheProgramSaysSo) {
  ScratchFolder folder;
  ProgramResult result = run_program(folder, {"--preview", "out"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.errors, "quorveld: this build has no preview (libansilove not found)\n");
  EXPECT_EQ(result.output, "");
  EXPECT_FALSE(folder.exists("out"));
}

}  // namespace
}  // namespace quorveld
