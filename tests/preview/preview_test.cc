// `quorveld --preview DIR [CONFIG]`, run as the sysop runs it.
#include <gtest/gtest.h>
#include <unistd.h>  // geteuid

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "preview/gd_image.h"
#include "preview/preview.h"
#include "preview/preview_page.h"
#include "support/config_file.h"
#include "support/program.h"
#include "support/recording_console.h"
#include "support/screens.h"
#include "testing/memory_file_system.h"
#include "testing/test_logs.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only
using Names = std::vector<std::string>;

const std::string& kLog = testing_support::kEchomailNight;

// Every file under a folder with its bytes, by path relative to it.
std::map<std::string, std::string> snapshot(const ScratchFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    if (entry.is_regular_file()) {
      std::string name = std::filesystem::relative(entry.path(), folder.path()).string();
      files[name] = folder.get(name);
    }
  }
  return files;
}

Names names_in(const std::string& path) {
  Names names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void copy_example(const ScratchFolder& folder) {
  std::filesystem::copy(QUORVELD_EXAMPLES, folder.path(), std::filesystem::copy_options::recursive);
}

TEST(PreviewCommand, ReadsAsARunReadsAndOpensNoBulletin) {
  ScratchFolder folder;
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", config_file());
  files.add_file("MAIL.LOG", kLog);
  RecordingConsole screen;
  EXPECT_EQ(run_preview(screen, files, folder.path("out"), "QUORVELD.CFG", [](std::string_view) {}),
            0);
  EXPECT_EQ(files.events(), (Names{"config QUORVELD.CFG", "log MAIL.LOG"}));
  EXPECT_EQ(files.open_count(), 0);
  EXPECT_EQ(screen.statuses,
            (Names{"Opening and Reading Configuration File..........",
                   "Opening Necassary Screen File To Write..........",
                   "Reading Alexi/Mail Log...Currently Processing Line #1", "Writing Preview",
                   " Closing All Files ", "DONE!  If you like this program, Send "}));
  EXPECT_EQ(screen.screen().plain_text(), closing_screen());
  EXPECT_EQ(names_in(folder.path("out")),
            (Names{"ansi.png", "ascii.png", "index.html", "rip.png"}));
}

// Where a run would stop before its bulletins, the preview stops too, with
// the run's message, and draws nothing.
TEST(PreviewCommand, StopsWhereARunStopsBeforeItsBulletins) {
  struct Case {
    const char* name;
    std::string log_path;
    std::size_t readable;     // bytes of the log that can be read
    std::string message_row;  // row 8 of the console
    std::string error_line;   // standard error
    Names events;
  };
  const std::size_t all = std::string::npos;
  const Case cases[] = {
      {"an unreadable log",
       "MAIL.LOG",
       10,
       std::string(12, ' ') + "Error Reading MAIL.LOG file for Input ...... Aborting!",
       "quorveld: MAIL.LOG: cannot read: Input/output error\n",
       {"config QUORVELD.CFG", "log MAIL.LOG"}},
      {"the log switched off", "NONE", all, "", "", {"config QUORVELD.CFG"}},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    MemoryFileSystem files;
    files.add_file("QUORVELD.CFG", config_file({{kLogPathValue, c.log_path}}));
    files.add_file("MAIL.LOG", kLog);
    if (c.readable != all) {
      files.fail_reads_at("MAIL.LOG", c.readable);
    }
    RecordingConsole screen;
    std::string errors;
    EXPECT_EQ(run_preview(screen, files, folder.path("out"), "QUORVELD.CFG",
                          [&](std::string_view line) { errors += line; }),
              1)
        << c.name;
    std::map<int, std::string> extra;
    if (!c.message_row.empty()) {
      extra[8] = c.message_row;
    }
    EXPECT_EQ(screen.screen().plain_text(), closing_screen(extra)) << c.name;
    EXPECT_EQ(errors, c.error_line) << c.name;
    EXPECT_EQ(files.events(), c.events) << c.name;
    EXPECT_FALSE(std::filesystem::exists(folder.path("out"))) << c.name;
  }
}

TEST(PreviewCommand, WritesThePicturesAndThePageAndNothingElse) {
  ScratchFolder folder;
  copy_example(folder);
  std::filesystem::create_directory(folder.path("out"));
  folder.put("out/notes.txt", "the sysop's own file");
  folder.put("out/rip.png", "an old picture");
  std::map<std::string, std::string> before = snapshot(folder);

  ProgramResult result = run_program(folder, {"--preview", "out", "QUORVELD.CFG"});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.errors, "");

  std::map<std::string, std::string> after = snapshot(folder);
  for (const auto& [name, bytes] : before) {
    if (name != "out/rip.png") {
      EXPECT_EQ(after[name], bytes) << name << " changed";
    }
  }
  EXPECT_EQ(folder.names(), (Names{"MAIL.LOG", "QUORVELD.CFG", "out"}));
  EXPECT_EQ(names_in(folder.path("out")),
            (Names{"ansi.png", "ascii.png", "index.html", "notes.txt", "rip.png"}));
  for (const char* picture : {"out/ansi.png", "out/ascii.png", "out/rip.png"}) {
    EXPECT_NE(decode_png(folder.get(picture)), nullptr) << picture;
  }
  // The RIP picture is the recorded picture of the example's bulletin.
  GdImage rip = decode_png(folder.get("out/rip.png"));
  std::ifstream golden_file(std::string(QUORVELD_PREVIEW_TESTS) + "/example_rip.png",
                            std::ios::binary);
  std::stringstream golden_bytes;
  golden_bytes << golden_file.rdbuf();
  GdImage golden = decode_png(golden_bytes.str());
  ASSERT_NE(rip, nullptr);
  ASSERT_NE(golden, nullptr);
  int differing = 0;
  for (int y = 0; y < gdImageSY(golden.get()); ++y) {
    for (int x = 0; x < gdImageSX(golden.get()); ++x) {
      differing += pixel_rgb(rip.get(), x, y) != pixel_rgb(golden.get(), x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(PreviewCommand, PageNamesTheFilesThePeriodAndTheTotals) {
  ScratchFolder folder;
  copy_example(folder);
  ASSERT_EQ(run_program(folder, {"--preview", "made/here", "QUORVELD.CFG"}).exit_code, 1)
      << "the folder's parent is missing";
  ASSERT_EQ(run_program(folder, {"--preview", "page", "QUORVELD.CFG"}).exit_code, 0);
  std::string page = folder.get("page/index.html");
  for (const char* text :
       {"<img src=\"ansi.png\"", "<img src=\"ascii.png\"", "<img src=\"rip.png\"",
        "<code>MAILSTAT.ANS</code>", "<code>MAILSTAT.ASC</code>", "<code>MAILSTAT.RIP</code>",
        "From 21Dec26 at 03:15:02 to 24Dec26 at 03:15:16",
        "<td class=\"number\">454</td><td>Total Inbound Messages</td>",
        "<td class=\"number\">15</td><td>Unknown Messages Dumped</td>"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text;
  }
  for (const char* absent : {"<script", "http:", "https:", "//"}) {
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  }
}

TEST(PreviewCommand, ABulletinSwitchedOffHasNoPicture) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG",
             config_file({{kRipPathValue, "NONE"}, {kTitle1Value, "Caf\x82 & <Bar>"}}));
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = run_program(folder, {"--preview", "out"});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(names_in(folder.path("out")), (Names{"ansi.png", "ascii.png", "index.html"}));
  std::string page = folder.get("out/index.html");
  EXPECT_EQ(page.find("rip.png"), std::string::npos);
  EXPECT_NE(page.find("Switched off: the configuration writes no RIP bulletin"), std::string::npos);
  EXPECT_NE(page.find("Café &amp; &lt;Bar&gt;"), std::string::npos);
  EXPECT_EQ(folder.names(), (Names{"MAIL.LOG", "QUORVELD.CFG", "out"}));
}

TEST(PreviewCommand, FailuresNameTheFileAndTheReason) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {"folder is a file",
       {"--preview", "MAIL.LOG"},
       "quorveld: MAIL.LOG: cannot make the folder: Not a directory"},
      {"configuration missing", {"--preview", "out", "missing.cfg"}, "missing.cfg"},
      {"no folder given", {"--preview"}, "usage: quorveld --preview DIR [CONFIG]"},
  };
  for (const Case& test : cases) {
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file({}));
    folder.put("MAIL.LOG", kLog);
    ProgramResult result = run_program(folder, test.arguments);
    EXPECT_EQ(result.exit_code, 1) << test.name;
    EXPECT_NE(result.errors.find(test.message), std::string::npos)
        << test.name << ": " << result.errors;
    EXPECT_EQ(folder.names(), (Names{"MAIL.LOG", "QUORVELD.CFG"})) << test.name;
  }
}

TEST(PreviewCommand, APictureThatCannotBeWrittenNamesItsFileAndLeavesNoTemporary) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({}));
  folder.put("MAIL.LOG", kLog);
  std::filesystem::create_directories(folder.path("out/ascii.png"));
  ProgramResult result = run_program(folder, {"--preview", "out"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.errors, "quorveld: out/ascii.png: cannot write: Is a directory\n");
  EXPECT_NE(result.output.find("Error Writing out/ascii.png file for Output"), std::string::npos)
      << result.output;
  EXPECT_EQ(names_in(folder.path("out")), (Names{"ansi.png", "ascii.png"}));
}

// The page as a browser shows it: Chromium's screenshot holds each picture
// where the page puts it.
TEST(PreviewCommand, ChromiumShowsAllThreePictures) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  }
  ScratchFolder folder;
  copy_example(folder);
  ASSERT_EQ(run_program(folder, {"--preview", "out", "QUORVELD.CFG"}).exit_code, 0);
  std::filesystem::create_directory(folder.path("profile"));
  std::string command =
      "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
      "--disable-component-update --disable-sync --hide-scrollbars --force-device-scale-factor=1 "
      "--force-color-profile=srgb --user-data-dir='" +
      folder.path("profile") + "' --screenshot='" + folder.path("shot.png") +
      "' --window-size=2000,700 " + (::geteuid() == 0 ? "--no-sandbox " : "") + "'file://" +
      folder.path("out/index.html") + "' >/dev/null 2>&1";
  ASSERT_EQ(run_shell(command), 0) << command;
  GdImage shot = decode_png(folder.get("shot.png"));
  ASSERT_NE(shot, nullptr);

  int index = 0;
  for (const char* name : {"out/ansi.png", "out/ascii.png", "out/rip.png"}) {
    GdImage picture = decode_png(folder.get(name));
    ASSERT_NE(picture, nullptr) << name;
    int left = kPictureLeft + index++ * kPictureStep;
    int coloured = 0;
    int differing = 0;
    for (int y = 3; y < gdImageSY(picture.get()); y += 29) {
      for (int x = 5; x < gdImageSX(picture.get()); x += 31) {
        int expected = pixel_rgb(picture.get(), x, y);
        int shown = pixel_rgb(shot.get(), left + x, kPictureTop + y);
        coloured += expected != 0 ? 1 : 0;
        for (int shift : {0, 8, 16}) {
          if (std::abs(((expected >> shift) & 0xFF) - ((shown >> shift) & 0xFF)) > 6) {
            ++differing;
            break;
          }
        }
      }
    }
    EXPECT_GT(coloured, 20) << name;
    EXPECT_EQ(differing, 0) << name << " is not where the page puts it";
  }
}

}  // namespace
}  // namespace quorveld
