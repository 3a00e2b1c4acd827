#include "templates/template_fill.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "bulletins/centred_fields.h"
#include "bulletins/rip_bulletin.h"
#include "templates/template_codes.h"

namespace quorveld {
namespace {

// Code page 437's bar pieces.
constexpr char kFullBlock = '\xDB';
constexpr char kLeftHalfBlock = '\xDD';

// The SAUCE record that ANSI editors append after a Ctrl-Z: the file's last
// 128 bytes, beginning with its identifier, with the size of the file's own
// content (without the Ctrl-Z and what follows it) at byte 90, four bytes,
// the lowest first.
constexpr std::size_t kSauceRecordSize = 128;
constexpr std::string_view kSauceId = "SAUCE";
constexpr std::size_t kSauceFileSizeAt = 90;

struct PlacedCode {
  std::size_t at;
  std::size_t length;
  TemplateCode code;
};

// For each total, the largest value among the days the template draws bars
// of; 0 where it draws none or none is above 0.
TotalValues bar_scales(const std::vector<PlacedCode>& codes, const TemplateValues& values) {
  TotalValues largest{};
  for (const PlacedCode& placed : codes) {
    const TemplateDay* day = day_of(placed.code, values);
    if (placed.code.field == CodeField::kDayBar && day != nullptr) {
      std::int64_t& scale = largest[placed.code.total];
      scale = std::max(scale, day->totals[placed.code.total]);
    }
  }
  return largest;
}

void append_bar(std::string& out, std::size_t width, std::int64_t value, std::int64_t largest) {
  std::size_t halves = 0;
  if (value > 0 && largest > 0) {
    // floor(2·w·v/m + 1/2), exactly, whatever the 64-bit values.
    using Wide = unsigned __int128;
    Wide m = static_cast<Wide>(largest);
    Wide rounded = (4 * static_cast<Wide>(width) * static_cast<Wide>(value) + m) / (2 * m);
    halves = static_cast<std::size_t>(std::min(rounded, static_cast<Wide>(2 * width)));
  }
  out.append(halves / 2, kFullBlock);
  if (halves % 2 == 1) {
    out.push_back(kLeftHalfBlock);
  }
  out.append(width - (halves + 1) / 2, ' ');
}

// The spaces before and after a value of `size` columns in the code's width.
CentredField padding(std::size_t size, const TemplateCode& code) {
  std::size_t width = code.width.value_or(0);
  int spare = size < width ? static_cast<int>(width - size) : 0;
  switch (code.modifier) {
    case CodeModifier::kLeft:
      return {0, spare};
    case CodeModifier::kCentre:
      return centre(size, width);
    default:
      return {spare, 0};
  }
}

void append_padded(std::string& out, std::string_view shown, const CentredField& spaces) {
  out.append(static_cast<std::size_t>(spaces.left), ' ');
  out.append(shown);
  out.append(static_cast<std::size_t>(spaces.right), ' ');
}

void append_number(std::string& out, std::int64_t value, const TemplateCode& code) {
  char digits[24];
  std::string_view text = decimal_text(value, digits);
  if (code.modifier != CodeModifier::kZeros) {
    append_padded(out, text, padding(text.size(), code));
    return;
  }
  if (value < 0) {
    out.push_back('-');
  }
  int zeros = padding(text.size(), code).left;
  out.append(static_cast<std::size_t>(zeros), '0');
  out.append(value < 0 ? text.substr(1) : text);
}

void append_text(std::string& out, std::string_view text, const TemplateCode& code,
                 ValueEscape escape) {
  std::string_view shown = text.substr(0, code.width.value_or(text.size()));
  CentredField spaces = padding(shown.size(), code);
  if (escape == ValueEscape::kRip) {
    append_padded(out, rip_button_text(shown), spaces);
  } else {
    append_padded(out, shown, spaces);
  }
}

std::string_view text_of(const TemplateCode& code, const TemplateValues& values,
                         const TemplateDay* day) {
  switch (code.field) {
    case CodeField::kTitle1:
      return values.title1;
    case CodeField::kTitle2:
      return values.title2;
    case CodeField::kPeriod:
      return values.period;
    case CodeField::kFirstDate:
      return values.first_date;
    case CodeField::kFirstTime:
      return values.first_time;
    case CodeField::kLastDate:
      return values.last_date;
    case CodeField::kLastTime:
      return values.last_time;
    case CodeField::kDayDate:
      return day->date;
    default:
      return {};  // a number or a bar, which has no text
  }
}

void append_code(std::string& out, const TemplateCode& code, const TemplateValues& values,
                 const TotalValues& scales, ValueEscape escape) {
  const TemplateDay* day = day_of(code, values);
  if (is_day_field(code.field) && day == nullptr) {
    out.append(code.width.value_or(0), ' ');
  } else if (code.field == CodeField::kDayBar) {
    append_bar(out, *code.width, day->totals[code.total], scales[code.total]);
  } else if (is_number_field(code.field)) {
    append_number(out, *number_of(code, values), code);
  } else {
    append_text(out, text_of(code, values, day), code, escape);
  }
}

// What follows the filled bytes, from the Ctrl-Z on, with a SAUCE record's
// file size set to `filled_size`.
std::string tail_after(std::string_view tail, std::size_t filled_size) {
  std::string kept(tail);
  if (kept.size() > kSauceRecordSize &&
      kept.compare(kept.size() - kSauceRecordSize, kSauceId.size(), kSauceId) == 0) {
    auto size = static_cast<std::uint32_t>(
        std::min<std::size_t>(filled_size, std::numeric_limits<std::uint32_t>::max()));
    std::size_t field = kept.size() - kSauceRecordSize + kSauceFileSizeAt;
    for (std::size_t byte = 0; byte < 4; ++byte) {
      kept[field + byte] = static_cast<char>((size >> (8 * byte)) & 0xFF);
    }
  }
  return kept;
}

}  // namespace

std::string fill_template_codes(std::string_view bytes, const TemplateValues& values,
                                ValueEscape escape) {
  std::string_view content = filled_part(bytes);
  std::vector<PlacedCode> codes;
  walk_codes(
      content,
      [&codes](std::size_t at, std::size_t length, const TemplateCode& code) {
        codes.push_back({at, length, code});
      },
      [](std::size_t, std::string_view) {});
  TotalValues scales = bar_scales(codes, values);

  std::string filled;
  filled.reserve(bytes.size());
  std::size_t copied = 0;
  for (const PlacedCode& placed : codes) {
    filled.append(content.substr(copied, placed.at - copied));
    append_code(filled, placed.code, values, scales, escape);
    copied = placed.at + placed.length;
  }
  filled.append(content.substr(copied));
  filled.append(tail_after(bytes.substr(content.size()), filled.size()));
  return filled;
}

}  // namespace quorveld
