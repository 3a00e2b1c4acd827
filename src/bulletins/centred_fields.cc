/*
 * Measures each text first and pads it later, so the row printed must be the text that was
 * measured; total_text serves both steps.
 */
#include "bulletins/centred_fields.h"

namespace quorveld {

CentredField centre(std::size_t width, std::size_t field) {
  // Comparing first keeps the unsigned subtraction from wrapping. Width 10 in field 15 leaves 5: 2
  // before, 3 after.
  int spare = width < field ? static_cast<int>(field - width) : 0;
  return CentredField{spare / 2, spare - spare / 2};
}

std::string centred_text(const CentredField& field, std::string_view text) {
  std::string row(static_cast<std::size_t>(field.left), ' ');
  row += text;
  row.append(static_cast<std::size_t>(field.right), ' ');
  return row;
}

CentredFields centre_fields(const NamedFields& fields) {
  CentredFields centred;
  centred.title1 = centre(fields.title1.size());
  centred.title2 = centre(fields.title2.size());
  for (std::size_t row = 0; row < kTotals.size(); ++row) {
    centred.totals[row] = centre(total_text(fields, row).size());
  }
  return centred;
}

}  // namespace quorveld
