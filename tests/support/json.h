// A strict JSON reader for the tests of --json: objects, arrays, strings
// with every escape, integers, true, false and null, as RFC 8259 has them
// (numbers with a fraction or an exponent are refused: the program writes
// none). Anything else, or anything after the value, is no JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_page_437.h"

namespace quorveld::testing_support {

// One parsed value, owning everything below it. Only the fields that belong to kind carry meaning;
// the rest keep their defaults.
struct Json {
  enum class Kind { kNull, kBoolean, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  std::int64_t number = 0;
  std::string text;  // UTF-8
  std::vector<Json> items;
  // An object's members in their order: their names, and their values at
  // the same places (a vector of the incomplete Json, which a pair would
  // not take).
  std::vector<std::string> names;
  std::vector<Json> values;

  // Tells a missing member from one whose value is null, which operator[] returns alike.
  bool has(std::string_view key) const { return find(key) != nullptr; }
  // The member `key`, or a null when there is none.
  const Json& operator[](std::string_view key) const {
    // Static, so the returned reference stays valid. It has no members itself, so a chain such as
    // json["a"]["b"] ends in a null when "a" is missing.
    static const Json kNone;
    const Json* found = find(key);
    return found != nullptr ? *found : kNone;
  }
  const std::vector<std::string>& keys() const { return names; }

 private:
  // The first match wins: for {"a":1,"a":2} a lookup gives 1, though keys() lists both names.
  const Json* find(std::string_view key) const {
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (names[k] == key) {
        return &values[k];
      }
    }
    return nullptr;
  }
};

// Recursive descent over one shared position, at_. A read that succeeds leaves at_ just behind
// what it took; a failure passes straight up to read(), which drops the partial value. A reader
// serves for one read(), since at_ is never set back to the start.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  std::optional<Json> read() {
    Json value;
    if (!read_value(value)) {
      return std::nullopt;
    }
    skip_blanks();
    // Only blanks may follow the value, so "1 2" is refused.
    return at_ == text_.size() ? std::optional(value) : std::nullopt;
  }

 private:
  void skip_blanks() {
    while (at_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) {
      ++at_;
    }
  }
  // Skips blanks even when c is not there, which allows them around commas, colons and closing
  // brackets.
  bool take(char c) {
    skip_blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Skips no blanks, because the second half of a surrogate pair must follow at once. It doesn't
  // check what comes after the word: in "truex" the x is left for the caller to refuse.
  bool take_word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) {
      return false;
    }
    at_ += word.size();
    return true;
  }

  bool read_value(Json& value) {
    skip_blanks();
    if (at_ >= text_.size()) {
      return false;
    }
    char c = text_[at_];
    if (c == '{') {
      return read_object(value);
    }
    if (c == '[') {
      return read_array(value);
    }
    if (c == '"') {
      value.kind = Json::Kind::kString;
      return read_string(value.text);
    }
    if (take_word("true") || take_word("false")) {
      value.kind = Json::Kind::kBoolean;
      // c was read before take_word moved at_, so it still holds the word's first letter.
      value.boolean = c == 't';
      return true;
    }
    // Sets nothing: value arrives freshly made, and its kind is already kNull.
    if (take_word("null")) {
      return true;
    }
    return read_number(value);
  }

  bool read_number(Json& value) {
    std::size_t start = at_;
    bool negative = at_ < text_.size() && text_[at_] == '-';
    at_ += negative ? 1 : 0;
    std::size_t digits = at_;
    std::int64_t number = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      number = number * 10 + (text_[at_++] - '0');
    }
    // Counts digits after the sign: "-07" has two and starts with 0, so it is refused, while "0"
    // and "-0" pass. A lone "-" has none and fails below, as does any character that starts no
    // value.
    bool leading_zero = at_ - digits > 1 && text_[digits] == '0';
    if (at_ == digits || leading_zero ||
        (at_ < text_.size() &&
         std::string_view(".eE").find(text_[at_]) != std::string_view::npos)) {
      at_ = start;
      return false;
    }
    value.kind = Json::Kind::kNumber;
    value.number = negative ? -number : number;
    return true;
  }

  // Takes exactly four digits in either case: 00e9 gives 14 * 16 + 9 = 233.
  bool read_hex(char32_t* c) {
    if (at_ + 4 > text_.size()) {
      return false;
    }
    *c = 0;
    for (int k = 0; k < 4; ++k) {
      char h = text_[at_++];
      int digit = h >= '0' && h <= '9'   ? h - '0'
                  : h >= 'a' && h <= 'f' ? h - 'a' + 10
                  : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                         : -1;
      if (digit < 0) {
        return false;
      }
      *c = *c * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }

  // Expects at_ on the opening quote and steps over it unchecked, so callers look for it first.
  bool read_string(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      // Unsigned, because where char is signed the bytes of UTF-8 text from 0x80 up would be
      // negative and fail the control-character test.
      unsigned char c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') {
        return true;
      }
      if (c < 0x20) {
        return false;  // a control character must be escaped
      }
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        continue;
      }
      if (at_ >= text_.size()) {
        return false;
      }
      char escape = text_[at_++];
      const std::string_view kSimple = "\"\\/bfnrt";
      const std::string_view kMeant = "\"\\/\b\f\n\r\t";
      // The two strings match place by place: n is at 5 in kSimple, and the line feed at 5 in
      // kMeant. The letter u is in neither and goes on to the hex digits.
      if (std::size_t k = kSimple.find(escape); k != std::string_view::npos) {
        out.push_back(kMeant[k]);
        continue;
      }
      char32_t code = 0;
      if (escape != 'u' || !read_hex(&code)) {
        return false;
      }
      if (code >= 0xD800 && code <= 0xDBFF) {
        char32_t low = 0;
        if (!take_word("\\u") || !read_hex(&low) || low < 0xDC00 || low > 0xDFFF) {
          return false;
        }
        // Each half carries 10 bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      }
      append_utf8(out, code);
    }
    return false;
  }

  bool read_array(Json& value) {
    ++at_;
    value.kind = Json::Kind::kArray;
    if (take(']')) {
      return true;
    }
    // A comma demands another item, so "[1,]" fails; the empty array has to be handled before the
    // loop.
    do {
      value.items.emplace_back();
      if (!read_value(value.items.back())) {
        return false;
      }
    } while (take(','));
    return take(']');
  }

  bool read_object(Json& value) {
    ++at_;
    value.kind = Json::Kind::kObject;
    if (take('}')) {
      return true;
    }
    do {
      std::string key;
      skip_blanks();
      if (at_ >= text_.size() || text_[at_] != '"' || !read_string(key) || !take(':')) {
        return false;
      }
      // Name and value are added in step, which keeps the indexes that find() relies on equal.
      value.names.push_back(key);
      value.values.emplace_back();
      if (!read_value(value.values.back())) {
        return false;
      }
    } while (take(','));
    return take('}');
  }

  // A view only: the caller's text must outlive the reader, but the Json holds its own copies.
  std::string_view text_;
  std::size_t at_ = 0;
};

inline std::optional<Json> parse_json(std::string_view text) {
  return JsonReader(text).read();
}

}  // namespace quorveld::testing_support
