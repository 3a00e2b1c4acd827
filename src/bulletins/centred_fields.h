// Centring of the titles and totals in the kFieldWidth columns of the box's
// rows.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "bulletins/bulletin.h"
#include "bulletins/named_fields.h"
#include "input/totals.h"

namespace quorveld {

// The spaces before and after one text centred in the field; the odd space,
// when there is one, goes after.
struct CentredField {
  int left = 0;
  int right = 0;
};

struct CentredFields {
  CentredField title1;
  CentredField title2;
  // In the order of kTotals.
  std::array<CentredField, kTotals.size()> totals;
};

// Centres a text of `width` characters in a field of `field` columns; a
// width beyond the field gives no spaces at all.
CentredField centre(std::size_t width, std::size_t field = kFieldWidth);

// The text with the field's spaces before and after it.
std::string centred_text(const CentredField& field, std::string_view text);

// Centres the two titles and the total rows (each its total as printed,
// minus sign included, followed by its label).
CentredFields centre_fields(const NamedFields& fields);

}  // namespace quorveld
