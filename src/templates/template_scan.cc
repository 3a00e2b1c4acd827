#include "templates/template_scan.h"

#include <algorithm>
#include <optional>

namespace quorveld {
namespace {

bool is_name_byte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

bool looks_like_a_code(std::string_view inner) {
  return !inner.empty() && std::all_of(inner.begin(), inner.end(), is_name_byte);
}

// The insertions, deletions and changes of single letters that make `a`
// into `b`, or limit + 1 where it takes more.
std::size_t edits_between(std::string_view a, std::string_view b, std::size_t limit) {
  if (std::max(a.size(), b.size()) - std::min(a.size(), b.size()) > limit) {
    return limit + 1;
  }
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t least = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      least = std::min(least, row[j]);
    }
    if (least > limit) {
      return limit + 1;
    }
  }
  return std::min(row.back(), limit + 1);
}

// The name fewest letters from `upper`, where a few letters make the
// difference: among the plain names and, after "DAYk" of a day there is,
// that day's names. Empty for none.
std::string nearest_name(const std::string& upper) {
  std::size_t limit = upper.size() < 6 ? 1 : 2;
  std::size_t fewest = limit + 1;
  std::string nearest;
  auto consider = [&](const std::string& name) {
    std::size_t edits = edits_between(upper, name, limit);
    if (edits < fewest) {
      fewest = edits;
      nearest = name;
    }
  };
  for (const CodeName& name : plain_code_names()) {
    consider(name.name);
  }
  std::size_t digits = day_digits_end(upper);
  if (digits > 0 &&
      day_number(std::string_view(upper).substr(kDayPrefix.size(), digits - kDayPrefix.size()))) {
    for (const CodeName& name : day_code_names()) {
      consider(upper.substr(0, digits) + "_" + name.name);
    }
  }
  return nearest;
}

std::optional<NearMiss> near_miss(std::string_view inner) {
  if (!looks_like_a_code(inner)) {
    return std::nullopt;
  }
  std::string_view name = inner.substr(0, inner.find('-'));
  std::string upper = upper_case(name);
  std::size_t digits = day_digits_end(upper);
  NearMiss miss;
  miss.written = std::string(inner);
  if (read_code(name)) {
    miss.kind = NearMissKind::kUnknownModifier;
    miss.name = upper;
  } else if (read_code(upper)) {
    miss.kind = NearMissKind::kCase;
    miss.name = upper;
  } else if (digits > 0 && upper.size() > digits && upper[digits] == '_' &&
             find_code_name(day_code_names(), upper.substr(digits + 1)) != nullptr) {
    miss.kind = NearMissKind::kNoSuchDay;
  } else {
    miss.kind = NearMissKind::kUnknownName;
    miss.name = nearest_name(upper);
    if (miss.name.empty()) {
      return std::nullopt;
    }
  }
  return miss;
}

// Counts the lines and columns up to each place asked for, in order. The
// column is the one a caller's screen, and an ANSI editor, shows: an escape
// sequence takes none, a cursor-forward moves on, a tab goes to the next
// stop of eight and a carriage return goes back to the first.
class PlaceCounter {
 public:
  explicit PlaceCounter(std::string_view content) : content_(content) {}

  TemplatePlace at(std::size_t offset) {
    while (counted_ < offset) {
      counted_ = step(counted_);
    }
    return {line_, column_};
  }

 private:
  std::size_t step(std::size_t at) {
    char byte = content_[at];
    if (byte == '\x1b' && at + 1 < content_.size() && content_[at + 1] == '[') {
      return escape_sequence(at + 2);
    }
    if (byte == '\n') {
      ++line_;
      column_ = 1;
    } else if (byte == '\r') {
      column_ = 1;
    } else if (byte == '\t') {
      column_ += 8 - (column_ - 1) % 8;
    } else {
      ++column_;
    }
    return at + 1;
  }

  // Skips an ESC [ sequence that begins its parameters at `at`, and moves
  // the column as a cursor-forward, a cursor-back or a cursor position does.
  std::size_t escape_sequence(std::size_t at) {
    std::size_t parameters[2] = {0, 0};
    std::size_t index = 0;
    for (; at < content_.size(); ++at) {
      unsigned char byte = static_cast<unsigned char>(content_[at]);
      if (byte >= '0' && byte <= '9') {
        parameters[index] = std::min<std::size_t>(parameters[index] * 10 + (byte - '0'), 1000);
      } else if (byte == ';') {
        index = 1;
      } else if (byte < 0x20 || byte >= 0x40) {
        break;
      }
    }
    if (at == content_.size()) {
      return at;
    }
    std::size_t moves = std::max<std::size_t>(parameters[0], 1);
    switch (content_[at]) {
      case 'C':
        column_ += moves;
        break;
      case 'D':
        column_ = column_ > moves ? column_ - moves : 1;
        break;
      case 'H':
      case 'f':
        column_ = std::max<std::size_t>(parameters[1], 1);
        break;
    }
    return at + 1;
  }

  std::string_view content_;
  std::size_t counted_ = 0;
  std::size_t line_ = 1;
  std::size_t column_ = 1;
};

}  // namespace

TemplatePlace place_in(std::string_view bytes, std::size_t offset) {
  return PlaceCounter(bytes).at(offset);
}

TemplateScan scan_template(std::string_view bytes) {
  std::string_view content = filled_part(bytes);
  PlaceCounter places(content);
  TemplateScan scan;
  walk_codes(
      content,
      [&](std::size_t at, std::size_t length, const TemplateCode& code) {
        std::string_view inner = content.substr(at + 1, length - 2);
        std::string name(inner.substr(0, inner.find('-')));
        TemplatePlace place = places.at(at);
        if (code.width_over_limit) {
          scan.near_misses.push_back(
              {place, NearMissKind::kWidthOverLimit, std::string(inner), name});
        }
        scan.codes.push_back({place, std::move(name), code});
      },
      [&](std::size_t at, std::string_view inner) {
        if (std::optional<NearMiss> miss = near_miss(inner)) {
          miss->place = places.at(at);
          scan.near_misses.push_back(std::move(*miss));
        }
      });
  return scan;
}

std::vector<UnfitNumber> numbers_that_do_not_fit(const TemplateScan& scan,
                                                 const TemplateValues& values) {
  std::vector<UnfitNumber> unfit;
  for (const FoundCode& found : scan.codes) {
    std::optional<std::int64_t> number = number_of(found.code, values);
    char digits[24];
    if (number && found.code.width && decimal_text(*number, digits).size() > *found.code.width) {
      unfit.push_back({found, std::string(decimal_text(*number, digits))});
    }
  }
  return unfit;
}

}  // namespace quorveld
