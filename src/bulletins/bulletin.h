// What the three bulletins have in common: the texts of the period and of the
// totals (one row for each of kTotals, top to bottom), and the code-page-437 line-drawing bytes of
// the boxes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "bulletins/dos_text.h"
#include "bulletins/named_fields.h"
#include "input/config.h"
#include "input/log_stats.h"
#include "input/totals.h"

namespace quorveld {

// Single code-page-437 bytes, never UTF-8.
inline constexpr char kCornerTopLeft = '\xDA';
inline constexpr char kCornerTopRight = '\xBF';
inline constexpr char kCornerBottomLeft = '\xC0';
inline constexpr char kCornerBottomRight = '\xD9';
inline constexpr char kHorizontal = '\xC4';
inline constexpr char kVertical = '\xB3';

// The width of the box's text rows between their inner frame lines, which is
// why a title is cut to this length.
inline constexpr std::size_t kFieldWidth = Config::kTitleLimit;
// The width between the outer frame's sides: an inner box and a space on
// either side of it.
inline constexpr std::size_t kOuterWidth = kFieldWidth + 4;

// The period row is not centred: these spaces stand on either side of it.
inline constexpr std::string_view kPeriodPadding = "     ";

// "From <start date> at <start time> to <end date> at <end time>".
std::string period_text(const LogStats& stats);

// The text of the row of total `row` of kTotals, whose value is `total`:
// the total in decimal, minus sign included, then its label.
std::string total_text(std::size_t row, std::int64_t total);
inline std::string total_text(const LogStats& stats, std::size_t row) {
  return total_text(row, stats.*kTotals[row].count);
}
inline std::string total_text(const NamedFields& fields, std::size_t row) {
  return total_text(row, fields.totals[row]);
}

// The sysop's own lines above and below the screen, each left out when it is
// NONE, with `lead` before it. The top text ends with a line end; the
// bottom text gets `after` behind it. Both are written byte for byte.
void add_top_text(DosText& out, const NamedFields& fields, std::string_view lead);
void add_bottom_text(DosText& out, const NamedFields& fields, std::string_view lead,
                     std::string_view after);

// Fills the conversions of a fixed template ("%s", "%ld", "%02X", ...), in
// order, with `values`, which are inserted byte for byte: a "%" in a value is
// just a character.
std::string fill_template(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace quorveld
