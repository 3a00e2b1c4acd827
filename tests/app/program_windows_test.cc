// The real program on Windows, where the command line is UTF-16 and the
// configuration's paths are OEM code page bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "check/report_lines.h"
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

// The run and the check refuse it, naming the argument and the character;
// the check's exit code says a run would fail.
TEST(ProgramOnWindows, RefusesAnArgumentTheOemCodePageCannotHold) {
  struct Case {
    std::vector<std::wstring> arguments;
    int exit_code;
    std::string error_line;
  };
  const std::string code_page = std::to_string(::GetOEMCP());
  const Case cases[] = {
      {{L"\u4e2d.CFG"},
       1,
       "quorveld: <U+4E2D>.CFG: cannot read the command line: argument 1 holds U+4E2D, a "
       "character that the OEM code page (" +
           code_page + ") cannot hold\n"},
      {{L"--check", L"EURO\u20ac.CFG"},
       2,
       "quorveld: EURO<U+20AC>.CFG: cannot read the command line: argument 2 holds U+20AC, a "
       "character that the OEM code page (" +
           code_page + ") cannot hold\n"},
      {{L"--check", L"\U0001F600"},
       2,
       "quorveld: <U+1F600>: cannot read the command line: argument 2 holds U+1F600, a "
       "character that the OEM code page (" +
           code_page + ") cannot hold\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file());
    folder.put("MAIL.LOG", kLog);
    ProgramResult result = run_program_wide(folder, c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.error_line;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.error_line);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"MAIL.LOG", "QUORVELD.CFG"}));
  }
}

// One new file spelled two ways by two bulletins: the check foresees what the
// run then does, for each way Windows lets two spellings meet.
TEST(ProgramOnWindows, TheCheckAndTheRunAgreeOnAFileSpelledTwoWays) {
  struct Case {
    const char* name;
    std::string ansi;
    std::string ascii;
  };
  const Case cases[] = {
      {"other letters", "TEXT\\SAME.ANS", "text\\same.ans"},
      {"absolute", "TEXT\\NEW2.ANS", "<FOLDER>\\TEXT\\NEW2.ANS"},
      {"forward slash", "TEXT\\NEW3.ANS", "TEXT/NEW3.ANS"},
      {"dot and dot-dot", "TEXT\\NEW4.ANS", ".\\TEXT\\..\\TEXT\\NEW4.ANS"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    std::string ascii = c.ascii;
    if (ascii.starts_with("<FOLDER>")) {
      ascii = std::filesystem::path(folder.path()).make_preferred().string() + ascii.substr(8);
    }
    std::filesystem::create_directory(folder.path("TEXT"));
    folder.put("QUORVELD.CFG", config_file({{kAnsiPathValue, c.ansi}, {kAsciiPathValue, ascii}}));
    folder.put("MAIL.LOG", kLog);
    const std::string refusal = "it is the same file as the bulletin " + c.ansi;
    ProgramResult check = run_program(folder, {"--check"});
    EXPECT_EQ(check.exit_code, 2) << c.name;
    EXPECT_NE(as_one_line(check.output).find("ASCII " + ascii + ": would fail to open: " + refusal),
              std::string::npos)
        << c.name << "\n"
        << check.output;
    ProgramResult run = run_program(folder);
    EXPECT_EQ(run.exit_code, 1) << c.name;
    EXPECT_EQ(run.errors, "quorveld: " + ascii + ": cannot open for writing: " + refusal + "\n")
        << c.name;
  }
}

// A bulletin marked read-only (attrib +r) fails in the check as in the run,
// and both leave it as it was.
TEST(ProgramOnWindows, TheCheckFindsAReadOnlyBulletin) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  folder.put("OUT.ASC", "last night's ASCII");
  const std::wstring bulletin = oem_to_wide(folder.path("OUT.ASC"));
  ASSERT_TRUE(::SetFileAttributesW(bulletin.c_str(), FILE_ATTRIBUTE_READONLY));
  // The mark goes before the folder does, which cannot remove a read-only file.
  struct Unmark {
    const std::wstring& path;
    ~Unmark() { ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL); }
  } unmark{bulletin};
  const std::string denied = system_message(ERROR_ACCESS_DENIED);
  ProgramResult check = run_program(folder, {"--check"});
  EXPECT_EQ(check.exit_code, 2);
  EXPECT_NE(
      check.output.find("ASCII OUT.ASC: would fail to open: it is read-only (" + denied + ")"),
      std::string::npos)
      << check.output;
  EXPECT_EQ(folder.get("OUT.ASC"), "last night's ASCII");
  // Windows refuses every writer of a read-only file, administrators too;
  // Wine run by root lets root write it.
  OwnedHandle writer(::CreateFileW(bulletin.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (writer.valid()) {
    GTEST_SKIP() << "this system lets the user write a read-only file (Wine run as root), so the "
                    "run cannot be shown to fail here";
  }
  ProgramResult run = run_program(folder);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors, "quorveld: OUT.ASC: cannot open for writing: " + denied + "\n");
  EXPECT_EQ(folder.get("OUT.ASC"), "last night's ASCII");
}

// A bulletin another program has open, sharing nothing, is an error of the
// check in the words the run then fails with.
TEST(ProgramOnWindows, TheCheckFindsABulletinAnotherProgramHolds) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", kLog);
  folder.put("OUT.ASC", "last night's ASCII");
  const std::wstring bulletin = std::filesystem::path(folder.path("OUT.ASC")).wstring();
  OwnedHandle holder(::CreateFileW(bulletin.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder.valid());
  const std::string held =
      "held by another program (" + system_message(ERROR_SHARING_VIOLATION) + ")";
  ProgramResult check = run_program(folder, {"--check"});
  EXPECT_EQ(check.exit_code, 2);
  EXPECT_NE(as_one_line(check.output).find("ASCII OUT.ASC: would fail to open: " + held),
            std::string::npos)
      << check.output;
  ProgramResult run = run_program(folder);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors, "quorveld: OUT.ASC: cannot open for writing: " + held + "\n");
  holder.reset();
  EXPECT_EQ(folder.get("OUT.ASC"), "last night's ASCII");
}

TEST(ProgramOnWindows, TheCheckFindsABulletinItsAccessRightsRefuse) {
  GTEST_SKIP() << "Wine keeps no access rights on its files, so no bulletin or folder can be "
                  "denied to the user; the read-only attribute is covered above";
}

// Code page 437 has letters at 0x80 to 0x9F, and the Windows console shows
// them as letters: a path with U-umlaut (0x9A) keeps it on row 8 and on
// standard error, where a POSIX terminal needs "?".
TEST(ProgramOnWindows, ShowsCodePage437LettersAsLetters) {
  ScratchFolder folder;
  const std::string path = "GONE\\M\x9ALLER.ANS";
  folder.put("QUORVELD.CFG", config_file({{kAnsiPathValue, path}}));
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = run_program(folder);
  EXPECT_EQ(result.exit_code, 1);
  const std::string shown = path;
  const std::string message = "Error Opening " + shown + " file for Output ...... Aborting!";
  EXPECT_EQ(
      result.output,
      closing_screen({{8, at_column(40 - static_cast<int>(shown.size() + 6 + 41) / 2, message)}}));
  EXPECT_EQ(result.errors, "quorveld: " + shown + ": cannot open for writing: " +
                               system_message(ERROR_PATH_NOT_FOUND) + "\n");
}

// What a Windows command answers: /? shows the help, in the terms of the
// Windows build (its keys and window, not POSIX signals).
TEST(ProgramOnWindows, AnswersSlashQuestionMarkInWindowsTerms) {
  ScratchFolder folder;
  ProgramResult usage = run_program(folder, {"/?"});
  EXPECT_EQ(usage.exit_code, 0);
  EXPECT_TRUE(usage.output.starts_with(
      "Usage: quorveld [--quiet] [--since DATE] [--until DATE] [CONFIG]\n"))
      << usage.output;
  EXPECT_NE(usage.output.find("  /?, /h, -?, -h, --help\n"), std::string::npos) << usage.output;
  EXPECT_NE(usage.output.find("  --check, /check\n"), std::string::npos) << usage.output;
  EXPECT_NE(usage.output.find("Ctrl-C or Ctrl-Break ends a run with 130, closing its console "
                              "window with\n129;"),
            std::string::npos)
      << usage.output;
  EXPECT_EQ(usage.output.find("signal"), std::string::npos) << usage.output;
  EXPECT_EQ(run_program(folder, {"--help"}).output, usage.output);
  EXPECT_TRUE(folder.names().empty());
}

// Text that goes to a file or a pipe ends its lines with CR LF, as cmd's own
// output and the bulletins do: the help, the check's report, the plain
// console and the line on standard error.
TEST(ProgramOnWindows, EndsRedirectedLinesWithCarriageReturnAndLineFeed) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({{kRipPathValue, "GONE\\OUT.RIP"}}));
  folder.put("MAIL.LOG", kLog);
  const ProgramResult results[] = {run_program(folder, {"--help"}),
                                   run_program(folder, {"--check"}), run_program(folder)};
  for (const ProgramResult& result : results) {
    for (const std::string* text : {&result.raw_output, &result.raw_errors}) {
      std::size_t lines = 0;
      for (std::size_t at = text->find('\n'); at != std::string::npos;
           at = text->find('\n', at + 1)) {
        EXPECT_TRUE(at > 0 && (*text)[at - 1] == '\r') << "a bare line feed at " << at << " in\n"
                                                       << *text;
        ++lines;
      }
      EXPECT_EQ(text->size() - with_line_feeds(*text).size(), lines);
    }
  }
  EXPECT_NE(results[2].raw_errors, "");
  EXPECT_NE(results[1].raw_output.find("\r\n\r\nBulletins\r\n"), std::string::npos);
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
