#include "bulletins/ascii_bulletin.h"

#include <string>

#include "bulletins/bulletin.h"
#include "bulletins/centred_fields.h"

namespace quorveld {
namespace {

// The fixed rows, each with its line end. They are made when a bulletin is,
// not when the program starts, where running out of memory could not be
// reported.
constexpr std::string_view kIndent = "        ";

std::string frame_row(char left, std::size_t width, char right) {
  return std::string(kIndent) + left + std::string(width, kHorizontal) + right + "\n";
}
std::string outer_top() {
  return frame_row(kCornerTopLeft, kOuterWidth, kCornerTopRight);
}
std::string outer_bottom() {
  return frame_row(kCornerBottomLeft, kOuterWidth, kCornerBottomRight);
}
// The top and the bottom of an inner box, inside the outer frame's sides.
std::string inner_edge(char left, char right) {
  return std::string(kIndent) + kVertical + ' ' + left + std::string(kFieldWidth, kHorizontal) +
         right + ' ' + kVertical + "\n";
}

// A row of an inner box around `content`.
std::string inner_row(const std::string& content) {
  return std::string(kIndent) + kVertical + ' ' + kVertical + content + kVertical + ' ' +
         kVertical + "\n";
}

}  // namespace

std::string write_ascii_bulletin(const NamedFields& fields) {
  const CentredFields centred = centre_fields(fields);
  DosText file;
  add_top_text(file, fields, "");
  file.add(outer_top());
  file.add(inner_edge(kCornerTopLeft, kCornerTopRight));
  file.add(inner_row(centred_text(centred.title1, fields.title1)));
  file.add(inner_row(centred_text(centred.title2, fields.title2)));
  file.add(inner_row(std::string(kPeriodPadding) + fields.period + std::string(kPeriodPadding)));
  file.add(inner_edge(kCornerBottomLeft, kCornerBottomRight));
  file.add(inner_edge(kCornerTopLeft, kCornerTopRight));
  for (std::size_t row = 0; row < kTotals.size(); ++row) {
    file.add(inner_row(centred_text(centred.totals[row], total_text(fields, row))));
  }
  file.add(inner_edge(kCornerBottomLeft, kCornerBottomRight));
  file.add(outer_bottom());
  add_bottom_text(file, fields, "", "");
  return file.take();
}

}  // namespace quorveld
