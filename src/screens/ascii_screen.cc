/*
 * Builds the ASCII bulletin row by row, from top to bottom, as one text. The frame rows are made
 * once, while rows with content get their frame from inner_row(), which neither pads nor cuts: the
 * content must already be kFieldWidth characters wide. For titles and totals centred_text() sees
 * to that, using fields that must have been measured from the same config and stats.
 */
#include "screens/ascii_screen.h"

#include <string>

#include "screens/bulletin.h"

namespace quorveld {
namespace {

// The fixed rows, each with its line end.
const std::string kIndent(8, ' ');
// These strings are built in the order they stand, so kIndent has to come first. The right edges
// line up when kOuterWidth is kFieldWidth + 4, because an inner box adds two corners and a space
// on either side.
const std::string kOuterTop =
    kIndent + kCornerTopLeft + std::string(kOuterWidth, kHorizontal) + kCornerTopRight + "\n";
const std::string kInnerTop = kIndent + kVertical + ' ' + kCornerTopLeft +
                              std::string(kFieldWidth, kHorizontal) + kCornerTopRight + ' ' +
                              kVertical + "\n";
const std::string kInnerBottom = kIndent + kVertical + ' ' + kCornerBottomLeft +
                                 std::string(kFieldWidth, kHorizontal) + kCornerBottomRight + ' ' +
                                 kVertical + "\n";
const std::string kOuterBottom =
    kIndent + kCornerBottomLeft + std::string(kOuterWidth, kHorizontal) + kCornerBottomRight + "\n";

// A row of an inner box around `content`.
std::string inner_row(const std::string& content) {
  return kIndent + kVertical + ' ' + kVertical + content + kVertical + ' ' + kVertical + "\n";
}

}  // namespace

std::string write_ascii_screen(const Config& config, const LogStats& stats,
                               const CentredFields& fields) {
  DosText file;
  add_top_text(file, config, "");
  file.add(kOuterTop);
  file.add(kInnerTop);
  file.add(inner_row(centred_text(fields.title1, config.title1)));
  file.add(inner_row(centred_text(fields.title2, config.title2)));
  // The period stands between two equal paddings instead of in a measured field, so the width of
  // this row depends on the length of the dates and times.
  file.add(
      inner_row(std::string(kPeriodPadding) + period_text(stats) + std::string(kPeriodPadding)));
  file.add(kInnerBottom);
  file.add(kInnerTop);
  for (std::size_t row = 0; row < kTotalRows.size(); ++row) {
    file.add(inner_row(centred_text(fields.totals[row], total_text(stats, row))));
  }
  file.add(kInnerBottom);
  file.add(kOuterBottom);
  add_bottom_text(file, config, "", "");
  return file.take();
}

}  // namespace quorveld
