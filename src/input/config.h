// The run's settings, read from the positional configuration file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "input/totals.h"

namespace quorveld {

// A path or text equal to this switches its item off. Only upper case counts.
inline constexpr const char* kNone = "NONE";

// One colour of the screens: an attribute (0 normal, 1 bright) and an ANSI
// colour code (30 to 37 foreground, 40 to 47 background).
struct ColourPair {
  std::int16_t attribute = 0;
  std::int16_t code = 0;
};

// The ANSI colour codes: 30 to 37 a foreground, 40 to 47 a background, each
// the PC colour (code - first) of its range.
inline constexpr std::int16_t kFirstForegroundCode = 30;
inline constexpr std::int16_t kFirstBackgroundCode = 40;
inline constexpr std::int16_t kColourCodesInRange = 8;

constexpr bool is_foreground_code(std::int16_t code) {
  return code >= kFirstForegroundCode && code < kFirstForegroundCode + kColourCodesInRange;
}

constexpr bool is_background_code(std::int16_t code) {
  return code >= kFirstBackgroundCode && code < kFirstBackgroundCode + kColourCodesInRange;
}

// The roles of the colour pairs: the frame's, then one for the text of each
// total, in the order of kTotals.
enum PairRole : int {
  kBand = 0,
  kBox = 1,
  kOuterFrameTopLeft = 2,
  kOuterFrameBottomRight = 3,
  kUpperFrameTopLeft = 4,
  kUpperFrameBottomRight = 5,
  kLowerFrameTopLeft = 6,
  kLowerFrameBottomRight = 7,
  kTitle1Text = 8,
  kTitle2Text = 9,
  kPeriodText = 10,
  kFirstTotalText = 11,
};
inline constexpr int kColourPairs = kFirstTotalText + static_cast<int>(kTotals.size());

// The pair that paints the row of total `row` of kTotals.
constexpr int total_text_pair(std::size_t row) {
  return kFirstTotalText + static_cast<int>(row);
}

// The colour values as configured, two for each pair; value 2k is the
// attribute and value 2k + 1 the code of pair k.
struct ColourTable {
  static constexpr int kValues = 2 * kColourPairs;

  std::array<std::int16_t, kValues> values{};

  ColourPair pair(int k) const { return ColourPair{values[2 * k], values[2 * k + 1]}; }
};

// The sysop's templates, each named by a path or NONE: one for each built-in
// bulletin (ANSI, ASCII, RIP), then the pairs of a template and the extra
// bulletin it fills. A pair of NONE and NONE ends the pairs; those after it
// are not read.
struct TemplatePaths {
  static constexpr int kBuiltIn = 3;
  static constexpr int kExtraBulletins = 16;
  static constexpr int kValues = kBuiltIn + 2 * kExtraBulletins;

  std::array<std::string, kValues> values = all_none();

  // The template and the bulletin of pair `k`, from 0.
  const std::string& pair_template(std::size_t k) const { return values[kBuiltIn + 2 * k]; }
  const std::string& pair_bulletin(std::size_t k) const { return values[kBuiltIn + 2 * k + 1]; }
  // The pairs before the first one of NONE and NONE.
  std::size_t pairs_read() const {
    std::size_t k = 0;
    while (k < kExtraBulletins && !(pair_template(k) == kNone && pair_bulletin(k) == kNone)) {
      ++k;
    }
    return k;
  }

 private:
  static std::array<std::string, kValues> all_none() {
    std::array<std::string, kValues> none;
    none.fill(kNone);
    return none;
  }
};

struct Config {
  static constexpr std::size_t kTitleLimit = 57;

  std::string title1;
  std::string title2;
  std::string log_path;
  std::string ansi_path;
  std::string ascii_path;
  std::string rip_path;
  ColourTable colours;
  std::string top_text;
  std::string bottom_text;
  TemplatePaths templates;
};

}  // namespace quorveld
