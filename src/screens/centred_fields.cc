/*
 * Works out the blanks on either side of each title and total so that it stands centred in
 * kFieldWidth characters. centre_fields() measures and centred_text() applies the result later, so
 * both must be given the same text.
 */
#include "screens/centred_fields.h"

#include "screens/bulletin.h"

namespace quorveld {

int digit_count(std::uint64_t value) {
  // Starts at 1 because zero is printed as one digit.
  int digits = 1;
  for (; value >= 10; value /= 10) {
    ++digits;
  }
  return digits;
}

CentredField centre(std::size_t width) {
  // Text as wide as the field or wider gets no blanks and is not cut. An odd blank goes to the
  // right: 7 spare give 3 and 4.
  int spare = width < kFieldWidth ? static_cast<int>(kFieldWidth - width) : 0;
  return CentredField{spare / 2, spare - spare / 2};
}

std::string centred_text(const CentredField& field, std::string_view text) {
  std::string row(static_cast<std::size_t>(field.left), ' ');
  row += text;
  row.append(static_cast<std::size_t>(field.right), ' ');
  return row;
}

// The width of a total as printed: its digits and, when negative, its sign.
static std::size_t printed_width(std::int64_t total) {
  // Negated as unsigned, since the lowest 64-bit value has no positive counterpart. For -42 the
  // width is 2 digits and a sign, 3.
  std::uint64_t magnitude =
      total < 0 ? 0 - static_cast<std::uint64_t>(total) : static_cast<std::uint64_t>(total);
  return static_cast<std::size_t>(digit_count(magnitude)) + (total < 0 ? 1 : 0);
}

CentredFields centre_fields(const Config& config, const LogStats& stats) {
  CentredFields fields;
  fields.title1 = centre(config.title1.size());
  fields.title2 = centre(config.title2.size());
  for (std::size_t row = 0; row < kTotalRows.size(); ++row) {
    const TotalRow& total = kTotalRows[row];
    // Measures the number and its label alone, so the row is centred just as long as nothing else
    // is printed in it.
    fields.totals[row] = centre(printed_width(stats.*total.total) + total.label.size());
  }
  return fields;
}

}  // namespace quorveld
