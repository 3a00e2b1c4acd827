// The ANSI and ASCII pictures are the ones the ansilove command-line tool
// makes of the bulletins a run writes from the same configuration.
#include "preview/ansi_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "preview/gd_image.h"
#include "support/config_file.h"
#include "support/example.h"
#include "support/program.h"

namespace quorveld {
namespace {

using testing_support::ScratchFolder;

bool have_ansilove() {
  // The shell's `command -v` exits with 0 only when it finds the name, and its output is discarded
  // to keep the test log quiet.
  return std::system("command -v ansilove >/dev/null 2>&1") == 0;
}

// The number of pixels that differ, with the first one described in *first.
int differing_pixels(gdImagePtr drawn, gdImagePtr expected, std::string* first) {
  // The sizes must match before the loops run, as they take their bounds from `drawn` and read
  // `expected` at the same coordinates. The result -1 cannot be taken for 0, the count of a
  // perfect match.
  if (gdImageSX(drawn) != gdImageSX(expected) || gdImageSY(drawn) != gdImageSY(expected)) {
    *first = "sizes differ";
    return -1;
  }
  int differing = 0;
  for (int y = 0; y < gdImageSY(drawn); ++y) {
    for (int x = 0; x < gdImageSX(drawn); ++x) {
      // The increment is reached only for a pixel that differs, and it yields 0 only the first
      // time, so *first keeps the topmost, then leftmost, mismatch. It stays untouched when the
      // pictures match.
      if (pixel_rgb(drawn, x, y) != pixel_rgb(expected, x, y) && differing++ == 0) {
        *first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return differing;
}

// The example, and a configuration whose top and bottom texts carry ANSI
// sequences and code-page-437 characters of the sysop's own.
void put_case(const ScratchFolder& folder, int which) {
  if (which == 0) {
    copy_example(folder);
    return;
  }
  folder.put("QUORVELD.CFG",
             testing_support::config_file({{kTopTextValue, "\x1b[1;31mTonight \xB0\xB1\xB2"},
                                           {kBottomTextValue, "\x1b[5;44mPress a key\xDB"},
                                           {kTitle1Value, "\xC9\xCD Caf\x82 \xCD\xBB"}}));
  folder.put("MAIL.LOG",
             "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
             "  03:15:11  Echomail imported: 131\r\n"
             "+ 03:15:17  Exiting with errorlevel 0\r\n");
}

TEST(AnsiPicture, MatchesTheAnsiloveToolOnTheBulletinsARunWrites) {
  if (!have_ansilove()) {
    GTEST_SKIP() << "the ansilove command-line tool is not installed (Debian package ansilove)";
  }
  for (int which = 0; which < 2; ++which) {
    // The run and the preview get a folder each, filled alike, so neither can pick up the other's
    // output.
    ScratchFolder run;
    put_case(run, which);
    ASSERT_EQ(run_program(run, {"QUORVELD.CFG"}).exit_code, 0) << which;
    ScratchFolder preview;
    put_case(preview, which);
    ASSERT_EQ(run_program(preview, {"--preview", "out", "QUORVELD.CFG"}).exit_code, 0) << which;
    // Case 0 takes the bulletin names from the example's configuration, case 1 from the one
    // config_file makes.
    std::string ansi = which == 0 ? "MAILSTAT.ANS" : "OUT.ANS";
    std::string ascii = which == 0 ? "MAILSTAT.ASC" : "OUT.ASC";
    for (auto [bulletin, picture] : {std::pair{ansi, "ansi.png"}, std::pair{ascii, "ascii.png"}}) {
      std::string tool_picture = run.path(bulletin + ".png");
      std::string command = "ansilove -q -c 80 -o '" + tool_picture + "' '" + run.path(bulletin) +
                            "' >/dev/null 2>&1";
      ASSERT_EQ(testing_support::run_shell(command), 0) << command;
      GdImage expected = decode_png(run.get(bulletin + ".png"));
      GdImage drawn = decode_png(preview.get(std::string("out/") + picture));
      ASSERT_NE(expected, nullptr) << bulletin;
      ASSERT_NE(drawn, nullptr) << picture;
      std::string first;
      // A size mismatch fails here too, as -1. The message is put together only after the
      // comparison has filled `first`.
      EXPECT_EQ(differing_pixels(drawn.get(), expected.get(), &first), 0)
          << picture << " differs from ansilove's picture of " << bulletin << " first at " << first;
    }
  }
}

TEST(AnsiPicture, DrawsLightGreyOnBlackAtEightyColumns) {
  std::string png;
  // The literal is split after \xDB because A is a hex digit and would otherwise be read as part
  // of the escape.
  Status drawn = render_ansi_png(
      "\xDB"
      "A\r\n",
      "block.png", &png);
  ASSERT_TRUE(drawn.ok()) << drawn.message();
  GdImage picture = decode_png(png);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(gdImageSX(picture.get()), 80 * 8);
  EXPECT_EQ(gdImageSY(picture.get()) % 16, 0);
  // With cells 8 by 16 pixels, (3, 8) lies inside the first cell.
  EXPECT_EQ(pixel_rgb(picture.get(), 3, 8), 0xAAAAAA);  // the full block
  // Column 639 is the last of 640 and belongs to cell 79, far right of the two characters drawn,
  // so it shows the background.
  EXPECT_EQ(pixel_rgb(picture.get(), 639, 8), 0x000000);
}

}  // namespace
}  // namespace quorveld
