// The RIP renderer, scene by scene: each small scene is checked at the pixels
// that go wrong when its command is drawn wrongly, and at the notes it leaves.
#include "preview/rip_renderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorveld {
namespace {

struct Pixel {
  int x;
  int y;
  int colour;  // EGA palette number
};

struct Scene {
  const char* name;
  std::string bytes;
  std::vector<Pixel> pixels;
  // A part of the one note the scene leaves, or empty for none.
  std::string note;
};

// Button styles: plain, centred labels, text 14 on surface 1, bright 15,
// dark 8, corners 7; then the same sunken (flags 0Q9U, as the bulletin's
// last button has) and with a bevel of 2 (flags 00LC).
const std::string kPlain = "1B0000020074030E000F080100000F07000000";
const std::string kSunken = "1B0000020Q9U030E000F080100000F07000000";
const std::string kBevelled = "1B00000200LC020E000F080100000F07000000";
// The bulletin's title button, (50,40)-(570,48).
const std::string kTitleButton = "1U1E14FU1C0000";
const std::string kBlocks80(80, '\xDB');

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const std::vector<Scene>& scenes() {
  static const std::vector<Scene> kScenes = {
      {"solid bar",
       "!|S010C|B0A0A1414",
       {{10, 10, 12}, {40, 40, 12}, {41, 40, 0}, {9, 10, 0}, {10, 41, 0}},
       ""},
      {"bar corners in any order", "!|S010C|B14140A0A", {{10, 10, 12}, {40, 40, 12}}, ""},
      {"empty fill is the background",
       "!|S010E|B00001414|S0005|B05050A0A",
       {{5, 5, 0}, {10, 10, 0}, {11, 11, 14}, {4, 4, 14}},
       ""},
      {"pattern fill from the screen's corner",
       "!|S0204|B0000HI9Q",
       {{0, 0, 4}, {0, 1, 4}, {0, 2, 0}, {0, 3, 0}, {5, 4, 4}, {100, 10, 0}},
       ""},
      {"line in the drawing colour",
       "!|c0E|L0A0A1E0A",
       {{10, 10, 14}, {50, 10, 14}, {51, 10, 0}, {30, 11, 0}, {30, 9, 0}},
       ""},
      {"thick line",
       "!|=00000003|c0E|L0A0A1E0A",
       {{30, 9, 14}, {30, 10, 14}, {30, 11, 14}, {30, 12, 0}, {30, 8, 0}},
       ""},
      {"dotted line",
       "!|=01000001|c0F|L00000F00",
       {{0, 0, 15}, {1, 0, 15}, {2, 0, 0}, {3, 0, 0}, {4, 0, 15}},
       ""},
      {"user line pattern", "!|=04000F01|c0F|L00000F00", {{0, 0, 0}, {11, 0, 0}, {12, 0, 15}}, ""},
      {"exclusive-or write mode",
       "!|S0103|B00001414|W01|c01|L00051405",
       {{10, 5, 2}, {10, 6, 3}, {10, 4, 3}},
       ""},
      {"copy write mode again", "!|S0103|B00001414|W01|W00|c01|L00051405", {{10, 5, 1}}, ""},
      {"write mode 2, which the EGA has not",
       "!|S0103|B00001414|W02|c01|L00051405",
       {{10, 5, 1}},
       "write mode 2 in |W02 is drawn as copy"},
      {"reset clears the screen",
       "!|S010F|B00001414|*|S010E|B00000505",
       {{10, 10, 0}, {5, 5, 14}, {6, 6, 0}},
       ""},
      {"end of scene and mouse fields draw nothing",
       "!|1K|*|#|#|#",
       {{0, 0, 0}, {320, 175, 0}},
       ""},
      // "22" is the MegaNum 74, which the EGA sees as 74 & 15.
      {"colour outside the palette", "!|c22|L00000A00", {{5, 0, 10}}, "colour 74 in |c22"},
      {"colour 16, the first outside the palette",
       "!|S010E|B00001414|c0G|L00000A00",
       {{5, 0, 0}, {5, 1, 14}},
       "colour 16 in |c0G is outside the 16-colour palette; drawn as colour 0"},
      {"unknown command", "!|c0E|Z0102|L00000A00", {{5, 0, 14}}, "unknown RIP command |Z0102"},
      {"cut-off command", "!|c0E|L0000|L00010A01", {{5, 0, 0}, {5, 1, 14}}, "is cut off"},
      {"cut-off last command", "!|c0E|L00010A01|B0", {{5, 1, 14}}, "|B0 is cut off"},
      {"malformed number", "!|c0e|L00000A00", {{5, 0, 15}}, "malformed"},
      // Six MegaNum digits hold more than an int: ZIK0ZJ is 2147483647, the
      // largest, and this style (text 12 on surface 2) is taken. A style
      // with a larger number is refused and the button keeps the one before
      // it.
      {"the largest field an int holds",
       "!|" + kPlain + "|1B0000020074030C000F080200000F07ZIK0ZJ|" + kTitleButton + "<>AB<>",
       {{51, 41, 2}, {302, 43, 12}},
       ""},
      {"field wider than an int",
       "!|" + kPlain + "|1B00000200740300000F080000000F07ZIK0ZK|" + kTitleButton + "<>AB<>",
       {{51, 41, 1}, {302, 43, 14}},
       "|1B00000200740300000F080000000F07ZIK0ZK has a malformed number"},
      {"command carried on to the next line", "!|c0E|L0000\\\r\n0A00", {{5, 0, 14}}, ""},
      // An escaped backslash ends the command's text; the next line is text.
      {"escaped backslash at a line's end",
       "!|w0010271610|c0E|L00000A00\\\\\r\n\xDB",
       {{5, 0, 14}, {0, 288, 7}},
       ""},
      {"escaped bar in a command", "!|c0E|L00\\|00A00", {{5, 0, 0}}, "malformed"},
      // 'A' has its full middle row at y = 3 of its cell, columns 0 to 6.
      {"label centred in its button",
       "!|" + kPlain + "|" + kTitleButton + "<>AB<>",
       {{51, 41, 1},
        {50, 40, 1},
        {570, 48, 1},
        {571, 48, 0},
        {302, 43, 14},
        {301, 43, 1},
        {308, 43, 14},
        {309, 43, 1}},
       ""},
      {"label longer than its button",
       "!|" + kPlain + "|" + kTitleButton + "<>" + kBlocks80 + "<>",
       {{0, 40, 14}, {630, 47, 14}, {631, 44, 0}, {300, 48, 1}},
       ""},
      {"empty label",
       "!|" + kPlain + "|" + kTitleButton + "<><>",
       {{302, 43, 1}, {50, 40, 1}, {570, 48, 1}, {49, 44, 0}},
       ""},
      {"label in the doubled font",
       "!|Y00000200|" + kPlain + "|" + kTitleButton + "<>\xDB<>",
       {{302, 37, 14}, {317, 52, 14}, {318, 45, 1}, {301, 45, 1}},
       ""},
      {"sunken button",
       "!|" + kSunken + "|1U6E68AU6O0020<><>^M",
       {{300, 224, 8},
        {230, 230, 8},
        {300, 240, 15},
        {390, 230, 15},
        {230, 224, 7},
        {235, 230, 1},
        {229, 230, 0}},
       ""},
      {"bevelled button",
       "!|" + kBevelled + "|1U2S2S3C320000<><>",
       {{110, 99, 15},
        {110, 98, 15},
        {110, 111, 8},
        {99, 105, 15},
        {121, 105, 8},
        {110, 97, 0},
        {110, 105, 1}},
       ""},
      {"button without a style",
       "!|" + kTitleButton + "<>AB<>",
       {{302, 43, 0}},
       "no kind of button"},
      {"text in the text window",
       "!|*|w0010271610\r\n\xDB\xDB\r\n\xDB",
       {{0, 288, 7}, {15, 295, 7}, {16, 288, 0}, {0, 296, 7}, {8, 296, 0}},
       ""},
      {"text window of zeros hides the text", "!|w0000000010\r\n\xDB", {{0, 0, 0}}, ""},
      {"text window of two columns at the corner", "!|w0000010010\r\n\xDB", {{0, 0, 7}}, ""},
      {"text window of two rows at the corner", "!|w0000000110\r\n\xDB", {{0, 0, 7}}, ""},
      {"text window scrolls at its bottom",
       "!|w0010271610\r\n\xDB\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
       {{0, 288, 0}, {0, 336, 0}},
       ""},
  };
  return kScenes;
}

TEST(RipRenderer, DrawsEachSceneAsATerminalWould) {
  for (const Scene& scene : scenes()) {
    RipPicture picture = render_rip(scene.bytes);
    ASSERT_NE(picture.image, nullptr) << scene.name;
    EXPECT_EQ(gdImageSX(picture.image.get()), kRipWidth);
    EXPECT_EQ(gdImageSY(picture.image.get()), kRipHeight);
    for (const Pixel& pixel : scene.pixels) {
      EXPECT_EQ(gdImageGetPixel(picture.image.get(), pixel.x, pixel.y), pixel.colour)
          << scene.name << " at (" << pixel.x << ", " << pixel.y << ")";
    }
    if (scene.note.empty()) {
      EXPECT_TRUE(picture.notes.empty())
          << scene.name << ": " << (picture.notes.empty() ? "" : picture.notes[0]);
    } else {
      ASSERT_EQ(picture.notes.size(), 1u) << scene.name;
      EXPECT_NE(picture.notes[0].find(scene.note), std::string::npos)
          << scene.name << ": " << picture.notes[0];
    }
  }
}

// A caller sees the screen as it stands before a clear that ends the file,
// not the black screen after it.
TEST(RipRenderer, ShowsTheScreenBeforeAClearThatEndsTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    int colour_at_10_10;
    bool cleared_at_end;
  };
  const Case cases[] = {
      {"the bulletin's closing command", "!|S010F|B00001414\r\n!|1K|*|#|#|#", 15, true},
      {"two clears in a row", "!|S010F|B00001414|*|*|#", 15, true},
      {"drawing after the clear", "!|S010F|B00001414|*|S010E|B14141E1E", 0, false},
      {"text after the clear", "!|S010F|B00001414|*\r\nA", 0, false},
      {"a clear of a screen never drawn on", "!|*|c0E|*", 0, false},
      {"no clear", "!|S010F|B00001414", 15, false},
      // Row 10 of the "lines" pattern is a gap; the picture keeps no tile.
      {"a patterned bar", "!|S020F|B00001414", 0, false},
  };
  for (const Case& test : cases) {
    RipPicture picture = render_rip(test.bytes);
    EXPECT_EQ(gdImageGetPixel(picture.image.get(), 10, 10), test.colour_at_10_10) << test.name;
    EXPECT_EQ(picture.cleared_at_end, test.cleared_at_end) << test.name;
    EXPECT_EQ(picture.image->tile, nullptr) << test.name;
  }
}

TEST(RipRenderer, NamesTwentyFaultsAndCountsTheRest) {
  std::string bytes = "!";
  for (int i = 0; i < 25; ++i) {
    bytes += "|Z";
  }
  RipPicture picture = render_rip(bytes);
  ASSERT_EQ(picture.notes.size(), 21u);
  EXPECT_EQ(picture.notes[19], "unknown RIP command |Z skipped");
  EXPECT_EQ(picture.notes[20], "5 more notes like these left out");
}

TEST(RipRenderer, PaletteIsTheEga) {
  RipPicture picture = render_rip("");
  ASSERT_EQ(gdImageColorsTotal(picture.image.get()), 16);
  for (int colour = 0; colour < 16; ++colour) {
    gdImagePtr image = picture.image.get();
    int rgb = (gdImageRed(image, colour) << 16) | (gdImageGreen(image, colour) << 8) |
              gdImageBlue(image, colour);
    EXPECT_EQ(rgb, kEgaPalette[colour]) << colour;
  }
}

// The example's bulletin against its picture as it was checked by eye when
// it was recorded.
TEST(RipRenderer, DrawsTheExampleAsRecorded) {
  RipPicture picture = render_rip(read_file(std::string(QUORVELD_GOLDEN) + "/MAILSTAT.RIP"));
  EXPECT_TRUE(picture.notes.empty());
  GdImage golden = decode_png(read_file(std::string(QUORVELD_PREVIEW_TESTS) + "/example_rip.png"));
  ASSERT_NE(golden, nullptr);
  ASSERT_EQ(gdImageSX(golden.get()), kRipWidth);
  ASSERT_EQ(gdImageSY(golden.get()), kRipHeight);
  int differing = 0;
  for (int y = 0; y < kRipHeight; ++y) {
    for (int x = 0; x < kRipWidth; ++x) {
      int expected = pixel_rgb(golden.get(), x, y);
      int drawn = pixel_rgb(picture.image.get(), x, y);
      if (drawn != expected && differing++ == 0) {
        ADD_FAILURE() << "first difference at (" << x << ", " << y << "): " << std::hex << drawn
                      << " instead of " << expected;
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(RipRenderer, SurvivesAnyBytes) {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) {
    bytes.push_back(static_cast<char>((i * 7919) % 256));
    if (i % 61 == 0) {
      bytes += "!|1U";
    }
  }
  RipPicture picture = render_rip(bytes);
  EXPECT_NE(picture.image, nullptr);
}

}  // namespace
}  // namespace quorveld
