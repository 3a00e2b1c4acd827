// The template filler and the scan on any bytes, as a plain template or,
// when the first byte is odd, as a RIP one, filled with the values of three
// days. Whatever a sysop draws, neither may crash or read outside the
// template; every code and near miss the scan lists begins with an @ at its
// line and column; and a template that names no code comes back byte for
// byte, but for the file size of a SAUCE record after its Ctrl-Z.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "templates/template_fill.h"
#include "templates/template_scan.h"

namespace {

using quorveld::TemplatePlace;
using quorveld::TemplateValues;

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

TemplateValues three_days() {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  TemplateValues values;
  values.totals = {kMost, 0, -1, 42, std::numeric_limits<std::int64_t>::min(), 7, 100000};
  values.title1 = "Mail | Stats! @TITLE1@ \\";
  values.title2 = std::string(57, '\xDB');
  values.period = "From 21Dec26 at 03:15:02 to 24Dec26 at 03:15:16";
  values.first_date = "21Dec26";
  values.first_time = "03:15:02";
  values.last_date = "24Dec26";
  values.last_time = "03:15:16";
  values.runs = 5;
  values.days = 3;
  values.latest_days = {{"24Dec26", 1, {kMost, 0, -5, 3, 1, 0, 9}},
                        {"23Dec26", 2, {kMost - 1, 0, 10, 0, 2, 0, 0}},
                        {"22Dec26", 2, {1, 0, 0, 0, 3, 0, 0}}};
  return values;
}

// Every code and near miss the scan lists stands where an @ of the
// template's content stands, as the scan counts lines and columns.
void check_places(std::string_view bytes, const quorveld::TemplateScan& scan) {
  std::string_view content = bytes.substr(0, bytes.find('\x1a'));
  std::set<std::pair<std::size_t, std::size_t>> at_signs;
  for (std::size_t at = content.find('@'); at != std::string_view::npos;
       at = content.find('@', at + 1)) {
    TemplatePlace place = quorveld::place_in(content, at);
    at_signs.insert({place.line, place.column});
  }
  for (const quorveld::FoundCode& found : scan.codes) {
    check(at_signs.contains({found.place.line, found.place.column}));
  }
  for (const quorveld::NearMiss& miss : scan.near_misses) {
    check(at_signs.contains({miss.place.line, miss.place.column}));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  auto escape = data[0] % 2 == 1 ? quorveld::ValueEscape::kRip : quorveld::ValueEscape::kNone;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string filled = quorveld::fill_template_codes(bytes, three_days(), escape);
  quorveld::TemplateScan scan = quorveld::scan_template(bytes);
  check_places(bytes, scan);
  if (scan.names_no_code()) {
    std::size_t ctrl_z = bytes.find('\x1a');
    bool sauce = ctrl_z != std::string_view::npos && bytes.find("SAUCE", ctrl_z) != bytes.npos;
    check(sauce ? filled.size() == bytes.size() : filled == bytes);
  }
  return 0;
}
