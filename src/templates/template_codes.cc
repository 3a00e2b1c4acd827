/*
 * Turns the text inside a template's code into a TemplateCode, and looks up the number such a code
 * stands for. read_code() splits the text at its first hyphen into a name and a modifier with an
 * optional width; the name is looked up in one of two tables, for plain names and for names of a
 * day. Both tables are built from kTotals, and the index they store with a total is the one
 * number_of() later uses on the totals of the values.
 */
#include "templates/template_codes.h"

#include <algorithm>
#include <charconv>

namespace quorveld {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The field of `name`, with its total and day; nothing for no name.
std::optional<TemplateCode> read_name(std::string_view name) {
  TemplateCode code;
  const CodeName* known = nullptr;
  // A name that has kDayPrefix but no digit after it is no day's name and is looked up among the
  // plain ones.
  if (std::size_t digits = day_digits_end(name); digits > 0) {
    std::optional<int> day = day_number(name.substr(kDayPrefix.size(), digits - kDayPrefix.size()));
    // The size is compared before name[digits] is read, as the digits may end the name.
    if (!day || digits == name.size() || name[digits] != '_') {
      return std::nullopt;
    }
    code.day = *day;
    known = find_code_name(day_code_names(), name.substr(digits + 1));
  } else {
    known = find_code_name(plain_code_names(), name);
  }
  if (known == nullptr) {
    return std::nullopt;
  }
  code.field = known->field;
  code.total = known->total;
  return code;
}

// A letter that is no enumerator falls out of the switch to the last return. Without a default, a
// compiler can warn when a new modifier is not handled here.
bool is_modifier(char letter) {
  switch (static_cast<CodeModifier>(letter)) {
    case CodeModifier::kLeft:
    case CodeModifier::kRight:
    case CodeModifier::kCentre:
    case CodeModifier::kZeros:
      return true;
    case CodeModifier::kNone:
      return false;
  }
  return false;
}

// The width that the digits `n` give, at most kWidestCode.
std::size_t width_of(std::string_view n, bool* over_limit) {
  std::size_t width = 0;
  for (char c : n) {
    // Held at one past the limit after each digit, so a long run of digits cannot overflow and
    // still counts as too wide.
    width = std::min(width * 10 + static_cast<std::size_t>(c - '0'), kWidestCode + 1);
  }
  *over_limit = width > kWidestCode;
  return std::min(width, kWidestCode);
}

}  // namespace

const std::vector<CodeName>& plain_code_names() {
  // Built at the first call and kept until the program ends, so pointers that find_code_name()
  // returns into it stay valid.
  static const std::vector<CodeName> names = [] {
    std::vector<CodeName> list;
    for (std::size_t k = 0; k < kTotals.size(); ++k) {
      list.push_back({upper_case(kTotals[k].name), CodeField::kTotal, k});
    }
    list.insert(list.end(), {{"TITLE1", CodeField::kTitle1},
                             {"TITLE2", CodeField::kTitle2},
                             {"PERIOD", CodeField::kPeriod},
                             {"FIRST_DATE", CodeField::kFirstDate},
                             {"FIRST_TIME", CodeField::kFirstTime},
                             {"LAST_DATE", CodeField::kLastDate},
                             {"LAST_TIME", CodeField::kLastTime},
                             {"RUNS", CodeField::kRuns},
                             {"DAYS", CodeField::kDays}});
    return list;
  }();
  return names;
}

const std::vector<CodeName>& day_code_names() {
  static const std::vector<CodeName> names = [] {
    std::vector<CodeName> list = {{"DATE", CodeField::kDayDate}, {"RUNS", CodeField::kDayRuns}};
    for (std::size_t k = 0; k < kTotals.size(); ++k) {
      list.push_back({upper_case(kTotals[k].name), CodeField::kDayTotal, k});
      list.push_back({upper_case(kTotals[k].name) + "_BAR", CodeField::kDayBar, k});
    }
    return list;
  }();
  return names;
}

// Compares exactly, capitals included. The result points into `names`, which must outlive it; null
// for an unknown name.
const CodeName* find_code_name(const std::vector<CodeName>& names, std::string_view name) {
  for (const CodeName& known : names) {
    if (known.name == name) {
      return &known;
    }
  }
  return nullptr;
}

// The index just past the digits after kDayPrefix, or 0 when the prefix or the digits are missing;
// 0 can never be a real end, as one lies beyond the prefix.
std::size_t day_digits_end(std::string_view name) {
  if (!name.starts_with(kDayPrefix)) {
    return 0;
  }
  std::size_t end = kDayPrefix.size();
  while (end < name.size() && is_digit(name[end])) {
    ++end;
  }
  return end > kDayPrefix.size() ? end : 0;
}

std::optional<int> day_number(std::string_view digits) {
  int day = 0;
  // Refusing a leading zero rules out day 0 and leaves each day one spelling: "07" is not taken
  // for "7".
  if (digits.empty() || digits.size() > 2 || digits[0] == '0' ||
      std::from_chars(digits.data(), digits.data() + digits.size(), day).ptr !=
          digits.data() + digits.size() ||
      day > kTemplateDays) {
    return std::nullopt;
  }
  return day;
}

std::optional<TemplateCode> read_code(std::string_view inner) {
  std::size_t hyphen = inner.find('-');
  std::optional<TemplateCode> code = read_name(inner.substr(0, hyphen));
  if (!code) {
    return std::nullopt;
  }
  // The length of the whole code as it stands in the template, with the two characters around
  // `inner`. "TITLE1-" and a modifier letter make 8 + 2 = 10, the width when no digits follow;
  // with "12" after the letter the width is 12 instead, if kWidestCode allows it.
  std::size_t length = inner.size() + 2;
  if (hyphen == std::string_view::npos) {
    if (code->field == CodeField::kDayBar) {
      code->width = length;
    }
    return code;
  }
  std::string_view modifier = inner.substr(hyphen + 1);
  if (modifier.empty() || !is_modifier(modifier[0])) {
    return std::nullopt;
  }
  std::string_view n = modifier.substr(1);
  for (char c : n) {
    if (!is_digit(c)) {
      return std::nullopt;
    }
  }
  code->modifier = static_cast<CodeModifier>(modifier[0]);
  // A width over the limit does not refuse the code: it is cut to kWidestCode and width_over_limit
  // is set for the caller to see.
  code->width = n.empty() ? length : width_of(n, &code->width_over_limit);
  return code;
}

bool is_day_field(CodeField field) {
  return field == CodeField::kDayDate || field == CodeField::kDayRuns ||
         field == CodeField::kDayTotal || field == CodeField::kDayBar;
}

// Names the same fields that number_of() has cases for; a change to one needs the other.
bool is_number_field(CodeField field) {
  return field == CodeField::kTotal || field == CodeField::kRuns || field == CodeField::kDays ||
         field == CodeField::kDayRuns || field == CodeField::kDayTotal;
}

const TemplateDay* day_of(const TemplateCode& code, const TemplateValues& values) {
  // Days count from 1, so day 1 is latest_days[0]. A day beyond those in the values gives null,
  // and a negative one becomes a huge index and does too.
  auto k = static_cast<std::size_t>(code.day);
  return k >= 1 && k <= values.latest_days.size() ? &values.latest_days[k - 1] : nullptr;
}

std::optional<std::int64_t> number_of(const TemplateCode& code, const TemplateValues& values) {
  switch (code.field) {
    case CodeField::kTotal:
      return values.totals[code.total];
    case CodeField::kRuns:
      return values.runs;
    case CodeField::kDays:
      return values.days;
    case CodeField::kDayRuns:
    case CodeField::kDayTotal:
      if (const TemplateDay* day = day_of(code, values)) {
        return code.field == CodeField::kDayRuns ? day->runs : day->totals[code.total];
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The longest value, the lowest 64-bit one, takes 20 characters, so to_chars cannot run out of
// room. The text lies in the caller's `digits`, without a closing null, and lasts only as long as
// that array.
std::string_view decimal_text(std::int64_t value, char (&digits)[24]) {
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string_view(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace quorveld
