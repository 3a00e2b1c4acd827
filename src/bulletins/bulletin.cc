/*
 * Builds the text pieces the bulletins share. Period and total rows come back as plain strings,
 * while the sysop's optional lines go straight into the DosText, which turns their line feeds into
 * DOS line ends.
 */
#include "bulletins/bulletin.h"

#include <charconv>

namespace quorveld {

std::string period_text(const LogStats& stats) {
  return fill_template("From %s at %s to %s at %s",
                       {stats.start_date, stats.start_time, stats.end_date, stats.end_time});
}

std::string total_text(std::size_t row, std::int64_t total) {
  // A 64-bit value takes at most 20 characters with its sign, so to_chars has room. It writes no
  // terminator, hence the end pointer.
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, total).ptr;
  std::string text(digits, end);
  text += kTotals[row].label;
  return text;
}

void add_top_text(DosText& out, const NamedFields& fields, std::string_view lead) {
  if (fields.top_text) {
    out.add(lead);
    out.add(*fields.top_text);
    out.add("\n");
  }
}

void add_bottom_text(DosText& out, const NamedFields& fields, std::string_view lead,
                     std::string_view after) {
  if (fields.bottom_text) {
    out.add(lead);
    out.add(*fields.bottom_text);
    out.add(after);
  }
}

std::string fill_template(std::string_view pattern,
                          std::initializer_list<std::string_view> values) {
  std::string text;
  const std::string_view* value = values.begin();
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    // Once the values run out, a later "%" is copied as it stands.
    if (pattern[at] != '%' || value == values.end()) {
      text.push_back(pattern[at]);
      continue;
    }
    // The conversion is its digits and length modifier, then one letter.
    std::size_t letter = pattern.find_first_not_of("0123456789l", at + 1);
    if (letter == std::string_view::npos) {
      break;
    }
    // For "%02X" this lands on the X, which the loop's own step then passes.
    at = letter;
    text.append(*value++);
  }
  return text;
}

}  // namespace quorveld
