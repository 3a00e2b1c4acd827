#include "screens/ascii_screen.h"

#include <string>

#include "screens/bulletin.h"

namespace quorveld {
namespace {

// The fixed rows, each with its line end.
const std::string kIndent(8, ' ');
const std::string kOuterTop =
    kIndent + kCornerTopLeft + std::string(61, kHorizontal) + kCornerTopRight + "\n";
const std::string kInnerTop = kIndent + kVertical + ' ' + kCornerTopLeft +
                              std::string(57, kHorizontal) + kCornerTopRight + ' ' + kVertical +
                              "\n";
const std::string kInnerBottom = kIndent + kVertical + ' ' + kCornerBottomLeft +
                                 std::string(57, kHorizontal) + kCornerBottomRight + ' ' +
                                 kVertical + "\n";
const std::string kOuterBottom =
    kIndent + kCornerBottomLeft + std::string(61, kHorizontal) + kCornerBottomRight + "\n";

// A row of an inner box around `content`.
std::string inner_row(const std::string& content) {
  return kIndent + kVertical + ' ' + kVertical + content + kVertical + ' ' + kVertical + "\n";
}

}  // namespace

void write_ascii_screen(TextWriter& file, const Config& config, const LogStats& stats,
                        const CentredFields& fields) {
  if (config.top_text != kNone) {
    file.write(config.top_text);
    file.write("\n");
  }
  file.write(kOuterTop);
  file.write(kInnerTop);
  file.write(inner_row(centred_text(fields.title1, config.title1)));
  file.write(inner_row(centred_text(fields.title2, config.title2)));
  file.write(inner_row("     " + period_text(stats) + "     "));
  file.write(kInnerBottom);
  file.write(kInnerTop);
  for (std::size_t row = 0; row < kTotalRows.size(); ++row) {
    const TotalRow& total = kTotalRows[row];
    file.write(inner_row(centred_text(
        fields.totals[row], total_number(stats.*total.total) + std::string(total.label))));
  }
  file.write(kInnerBottom);
  file.write(kOuterBottom);
  if (config.bottom_text != kNone) {
    file.write(config.bottom_text);
  }
}

}  // namespace quorveld
