// The ANSI and ASCII pictures are the ones the ansilove command-line tool
// makes of the bulletins a run writes from the same configuration.
#include "preview/ansi_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "preview/gd_image.h"
#include "support/program.h"

namespace quorveld {
namespace {

using testing_support::ScratchFolder;

bool have_ansilove() {
  return std::system("command -v ansilove >/dev/null 2>&1") == 0;
}

// The number of pixels that differ, with the first one described in *first.
int differing_pixels(gdImagePtr drawn, gdImagePtr expected, std::string* first) {
  if (gdImageSX(drawn) != gdImageSX(expected) || gdImageSY(drawn) != gdImageSY(expected)) {
    *first = "sizes differ";
    return -1;
  }
  int differing = 0;
  for (int y = 0; y < gdImageSY(drawn); ++y) {
    for (int x = 0; x < gdImageSX(drawn); ++x) {
      if (pixel_rgb(drawn, x, y) != pixel_rgb(expected, x, y) && differing++ == 0) {
        *first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return differing;
}

TEST(AnsiPicture, MatchesTheAnsiloveToolOnTheBulletinsARunWrites) {
  if (!have_ansilove()) {
    GTEST_SKIP() << "the ansilove command-line tool is not installed (Debian package ansilove)";
  }
  ScratchFolder run;
  std::filesystem::copy(QUORVELD_EXAMPLES, run.path(), std::filesystem::copy_options::recursive);
  ASSERT_EQ(run.run({"QUORVELD.CFG"}).exit_code, 0);
  ScratchFolder preview;
  std::filesystem::copy(QUORVELD_EXAMPLES, preview.path(),
                        std::filesystem::copy_options::recursive);
  ASSERT_EQ(preview.run({"--preview", "out", "QUORVELD.CFG"}).exit_code, 0);

  for (auto [bulletin, picture] :
       {std::pair{"MAILSTAT.ANS", "ansi.png"}, std::pair{"MAILSTAT.ASC", "ascii.png"}}) {
    std::string tool_picture = run.path(std::string(bulletin) + ".png");
    std::string command =
        "ansilove -q -c 80 -o '" + tool_picture + "' '" + run.path(bulletin) + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    GdImage expected = decode_png(run.get(std::string(bulletin) + ".png"));
    GdImage drawn = decode_png(preview.get(std::string("out/") + picture));
    ASSERT_NE(expected, nullptr) << bulletin;
    ASSERT_NE(drawn, nullptr) << picture;
    std::string first;
    EXPECT_EQ(differing_pixels(drawn.get(), expected.get(), &first), 0)
        << picture << " differs from ansilove's picture of " << bulletin << " first at " << first;
  }
}

TEST(AnsiPicture, DrawsLightGreyOnBlackAtEightyColumns) {
  std::string png;
  std::string reason;
  ASSERT_TRUE(
      render_ansi_png("\xDB"
                      "A\r\n",
                      &png, &reason))
      << reason;
  GdImage picture = decode_png(png);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(gdImageSX(picture.get()), 80 * 8);
  EXPECT_EQ(gdImageSY(picture.get()) % 16, 0);
  EXPECT_EQ(pixel_rgb(picture.get(), 3, 8), 0xAAAAAA);  // the full block
  EXPECT_EQ(pixel_rgb(picture.get(), 639, 8), 0x000000);
}

}  // namespace
}  // namespace quorveld
