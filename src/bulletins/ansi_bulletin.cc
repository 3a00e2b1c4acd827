#include "bulletins/ansi_bulletin.h"

#include <string>

#include "bulletins/bulletin.h"
#include "bulletins/centred_fields.h"

namespace quorveld {
namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kBlackBackground = "\x1b[40m";
// Cursor moves forward that leave the cells they pass as they are: over the
// two columns of shadow at the right of the box's rows, and over the box's
// shadow row below it.
constexpr std::string_view kSkipShadowColumns = "\x1b[2C";
constexpr std::string_view kSkipShadowRow = "\x1b[63C";

std::string spaces(std::size_t count) {
  return std::string(count, ' ');
}
std::string lines(std::size_t count) {
  return std::string(count, kHorizontal);
}

// Writes the rows; every colour sequence starts with "0;" so that it resets
// whatever came before.
class AnsiRows {
 public:
  explicit AnsiRows(const ColourTable& colours) : colours_(colours) {}

  // Pair k alone: used for the band and the box.
  std::string pair_alone(int k) const {
    ColourPair pair = colours_.pair(k);
    return "\x1b[0;" + std::to_string(pair.attribute) + ";" + std::to_string(pair.code) + "m";
  }

  // Pair k on the box's background.
  std::string on_box(int k) const {
    ColourPair pair = colours_.pair(k);
    return "\x1b[0;" + std::to_string(pair.attribute) + ";" + std::to_string(pair.code) + ";" +
           std::to_string(colours_.pair(kBox).code) + "m";
  }

  // A full-width row of band.
  std::string band_row() const {
    return spaces(3) + pair_alone(kBand) + spaces(72) + std::string(kBlackBackground) + "\n";
  }

  // Rows 3 to 16: the outer frame's sides around a row of an inner box.
  std::string framed(const std::string& inner) const {
    return left_end() + on_box(kOuterFrameTopLeft) + kVertical + ' ' + inner +
           on_box(kOuterFrameBottomRight) + kVertical + ' ' + right_end();
  }

  // The top, a text row and the bottom of an inner box drawn with pairs
  // `top_left` and `bottom_right`.
  std::string inner_top(int top_left, int bottom_right) const {
    return on_box(top_left) + kCornerTopLeft + lines(kFieldWidth) + on_box(bottom_right) +
           kCornerTopRight + ' ';
  }
  std::string inner_text(int top_left, int bottom_right, std::string_view lead, int text_pair,
                         const std::string& text) const {
    return on_box(top_left) + kVertical + std::string(lead) + on_box(text_pair) + text +
           on_box(bottom_right) + kVertical + ' ';
  }
  std::string inner_bottom(int top_left, int bottom_right) const {
    return on_box(top_left) + kCornerBottomLeft + on_box(bottom_right) + lines(kFieldWidth) +
           kCornerBottomRight + ' ';
  }

  std::string left_end() const {
    return spaces(3) + pair_alone(kBand) + spaces(3) + pair_alone(kBox) + ' ';
  }
  std::string right_end() const {
    return std::string(kSkipShadowColumns) + pair_alone(kBand) + spaces(2) +
           std::string(kBlackBackground) + "\n";
  }

 private:
  const ColourTable& colours_;
};

}  // namespace

std::string write_ansi_bulletin(const NamedFields& fields) {
  const CentredFields centred = centre_fields(fields);
  const AnsiRows rows(fields.colours);
  DosText file;
  add_top_text(file, fields, kReset);
  file.add(rows.band_row());
  file.add(rows.left_end() + rows.on_box(kOuterFrameTopLeft) + kCornerTopLeft + lines(kOuterWidth) +
           rows.on_box(kOuterFrameBottomRight) + kCornerTopRight + ' ' + rows.pair_alone(kBand) +
           spaces(4) + std::string(kBlackBackground) + "\n");

  constexpr int kUpperTL = kUpperFrameTopLeft, kUpperBR = kUpperFrameBottomRight;
  file.add(rows.framed(rows.inner_top(kUpperTL, kUpperBR)));
  file.add(rows.framed(rows.inner_text(kUpperTL, kUpperBR, "", kTitle1Text,
                                       centred_text(centred.title1, fields.title1))));
  file.add(rows.framed(rows.inner_text(kUpperTL, kUpperBR, "", kTitle2Text,
                                       centred_text(centred.title2, fields.title2))));
  file.add(rows.framed(rows.inner_text(kUpperTL, kUpperBR, kPeriodPadding, kPeriodText,
                                       fields.period + std::string(kPeriodPadding))));
  file.add(rows.framed(rows.inner_bottom(kUpperTL, kUpperBR)));

  constexpr int kLowerTL = kLowerFrameTopLeft, kLowerBR = kLowerFrameBottomRight;
  file.add(rows.framed(rows.inner_top(kLowerTL, kLowerBR)));
  for (std::size_t row = 0; row < kTotals.size(); ++row) {
    file.add(
        rows.framed(rows.inner_text(kLowerTL, kLowerBR, "", total_text_pair(row),
                                    centred_text(centred.totals[row], total_text(fields, row)))));
  }
  file.add(rows.framed(rows.inner_bottom(kLowerTL, kLowerBR)));

  file.add(rows.left_end() + rows.on_box(kOuterFrameTopLeft) + kCornerBottomLeft +
           rows.on_box(kOuterFrameBottomRight) + lines(kOuterWidth) + kCornerBottomRight + ' ' +
           rows.right_end());
  file.add(spaces(3) + rows.pair_alone(kBand) + spaces(7) + std::string(kSkipShadowRow) +
           spaces(2) + std::string(kBlackBackground) + "\n");
  file.add(rows.band_row());
  add_bottom_text(file, fields, kReset, "");
  return file.take();
}

}  // namespace quorveld
