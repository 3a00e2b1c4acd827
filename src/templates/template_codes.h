// The @-codes of a sysop's template: `@NAME@` or `@NAME-Mn@`, NAME one of
// the names below in upper case, M one of L R C Z and n an optional width in
// digits. Where the text between two @ spells no code, the first @ is the
// template's own and the second may begin a code. Nothing after the
// template's first Ctrl-Z is a code.
//
// The names: the totals under their names for programs in upper case
// (INBOUND, ..., DUMPED); TITLE1, TITLE2, PERIOD, FIRST_DATE, FIRST_TIME,
// LAST_DATE, LAST_TIME, RUNS, DAYS; and for day k, 1 the latest, up to
// kTemplateDays: DAYk_DATE, DAYk_RUNS, DAYk_ with a total's name, and the
// same with _BAR after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_case.h"
#include "input/ctrl_z.h"
#include "templates/template_values.h"

namespace quorveld {

// What a code shows.
enum class CodeField {
  kTotal,
  kTitle1,
  kTitle2,
  kPeriod,
  kFirstDate,
  kFirstTime,
  kLastDate,
  kLastTime,
  kRuns,
  kDays,
  kDayDate,
  kDayRuns,
  kDayTotal,
  kDayBar,
};

// The modifier's letter; kNone for a code without one.
enum class CodeModifier : char {
  kNone = 0,
  kLeft = 'L',
  kRight = 'R',
  kCentre = 'C',
  kZeros = 'Z',
};

// A wider width is taken as this.
inline constexpr std::size_t kWidestCode = 255;

struct TemplateCode {
  CodeField field = CodeField::kTotal;
  std::size_t total = 0;  // which of kTotals, for the totals' fields
  int day = 0;            // 1 to kTemplateDays, for the days' fields
  CodeModifier modifier = CodeModifier::kNone;
  // The columns the code fills: n, or without n the code's own length from
  // its first @ to its last, which a bar without a modifier takes too. None
  // for any other code without a modifier: its value as it is.
  std::optional<std::size_t> width;
  bool width_over_limit = false;  // n was over kWidestCode
};

// The upper-case names a code may carry apart from the days', and those
// that follow "DAYk_", each with what it shows.
struct CodeName {
  std::string name;
  CodeField field;
  std::size_t total = 0;
};
const std::vector<CodeName>& plain_code_names();
const std::vector<CodeName>& day_code_names();

inline constexpr std::string_view kDayPrefix = "DAY";

// The entry of `names` spelt `name`, or null.
const CodeName* find_code_name(const std::vector<CodeName>& names, std::string_view name);

// The end of the digits after "DAY" at the start of `name`, or 0 where none
// follow it.
std::size_t day_digits_end(std::string_view name);

// The day that the digits after "DAY" name, 1 to kTemplateDays without a
// leading zero; nothing for any other digits.
std::optional<int> day_number(std::string_view digits);

// The code that `inner`, the text between two @, spells; nothing when it
// spells none.
std::optional<TemplateCode> read_code(std::string_view inner);

// Whether the code shows one of the days, and whether a number.
bool is_day_field(CodeField field);
bool is_number_field(CodeField field);

// The day a code shows, nothing where the values have no such day.
const TemplateDay* day_of(const TemplateCode& code, const TemplateValues& values);

// The number a number's code shows, nothing for a day the values lack.
std::optional<std::int64_t> number_of(const TemplateCode& code, const TemplateValues& values);

// A number in decimal, minus sign included, into `digits`; the text.
std::string_view decimal_text(std::int64_t value, char (&digits)[24]);

// The bytes of a template that are filled: those before its first Ctrl-Z.
inline std::string_view filled_part(std::string_view bytes) {
  return bytes.substr(0, bytes.find(kCtrlZ));
}

// Calls on_code(at, length, code) for each code of `content` in order, `at`
// its first @ and `length` from its first @ to its last, and
// on_no_code(at, inner) for each text between two @ that spells none, `at`
// its first @. Each byte is looked at a bounded number of times.
template <typename OnCode, typename OnNoCode>
void walk_codes(std::string_view content, OnCode&& on_code, OnNoCode&& on_no_code) {
  std::size_t at = content.find('@');
  while (at != std::string_view::npos) {
    std::size_t last = content.find('@', at + 1);
    if (last == std::string_view::npos) {
      return;
    }
    std::string_view inner = content.substr(at + 1, last - at - 1);
    if (std::optional<TemplateCode> code = read_code(inner)) {
      on_code(at, last + 1 - at, *code);
      at = content.find('@', last + 1);
    } else {
      on_no_code(at, inner);
      at = last;
    }
  }
}

}  // namespace quorveld
