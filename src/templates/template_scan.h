// What a template holds, for the check: each code with where it stands, and
// each text between two @ that comes near a code without being one; and
// which numbers would not fit their codes' widths for given values.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "templates/template_codes.h"
#include "templates/template_values.h"

namespace quorveld {

// Where a code or a near miss begins (its first @): the line from 1, and
// the column from 1 as a caller's screen and an ANSI editor show it (an
// escape sequence takes no column; a cursor-forward moves on).
struct TemplatePlace {
  std::size_t line = 0;
  std::size_t column = 0;
};

// Where the byte at `offset` of the template `bytes` stands.
TemplatePlace place_in(std::string_view bytes, std::size_t offset);

struct FoundCode {
  TemplatePlace place;
  std::string name;  // "DAY3_INBOUND_BAR"
  TemplateCode code;
};

enum class NearMissKind {
  kCase,             // a name not in upper case: @inbound@
  kUnknownName,      // no name, but a few letters from one: @INBOUNDS@
  kNoSuchDay,        // a day's name with no day 1 to kTemplateDays: @DAY32_RUNS@
  kUnknownModifier,  // a name, then a hyphen and no L, R, C or Z with digits
  kWidthOverLimit,   // a code, whose width over kWidestCode is taken as that
};

struct NearMiss {
  TemplatePlace place;
  NearMissKind kind = NearMissKind::kUnknownName;
  std::string written;  // what stands between the two @
  // The name it comes near, in upper case; empty for no such day.
  std::string name;
};

struct TemplateScan {
  std::vector<FoundCode> codes;
  std::vector<NearMiss> near_misses;

  bool names_no_code() const { return codes.empty(); }
};

// The codes and near misses of the template `bytes`, in their order; like
// the filler it reads nothing after the first Ctrl-Z.
TemplateScan scan_template(std::string_view bytes);

// A code of a number that `values` make wider than its width, and that
// number as it is written.
struct UnfitNumber {
  FoundCode code;
  std::string number;
};
std::vector<UnfitNumber> numbers_that_do_not_fit(const TemplateScan& scan,
                                                 const TemplateValues& values);

}  // namespace quorveld
