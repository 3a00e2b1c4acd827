#include "console/screen_model.h"

#include <algorithm>
#include <charconv>

namespace quorveld {

ScreenModel::ScreenModel() {
  for (auto& row : glyphs_) {
    row.fill(' ');
  }
  for (auto& row : colours_) {
    row.fill(kDefaultColour);
  }
}

void ScreenModel::clear() {
  for (auto& row : glyphs_) {
    row.fill(' ');
  }
  for (auto& row : colours_) {
    row.fill(static_cast<std::uint8_t>(colour_));
  }
  changes_.fill(Span{});
  cleared_ = true;
  cursor_column_ = 0;
  cursor_row_ = 0;
  counted_.valid = false;
}

void ScreenModel::set_colour(int colour) {
  colour_ = colour & 0x0F;
}

void ScreenModel::move_to(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) {
    return;
  }
  cursor_column_ = column - 1;
  cursor_row_ = row - 1;
}

void ScreenModel::clear_to_end_of_row() {
  counted_.valid = false;
  std::fill(glyphs_[cursor_row_].begin() + cursor_column_, glyphs_[cursor_row_].end(), ' ');
  std::fill(colours_[cursor_row_].begin() + cursor_column_, colours_[cursor_row_].end(),
            static_cast<std::uint8_t>(colour_));
  mark_changed(cursor_row_, cursor_column_, kColumns);
}

void ScreenModel::write(std::string_view text) {
  counted_.valid = false;
  // The common case, a text that fits in the rest of its row, is copied in
  // one loop: the progress number is written this way once per log line. A
  // BEL sends it to the general loop below, which starts over at the cursor.
  std::size_t room = static_cast<std::size_t>(kColumns - cursor_column_);
  if (text.size() < room) {
    char* glyphs = glyphs_[cursor_row_].data() + cursor_column_;
    std::uint8_t* colours = colours_[cursor_row_].data() + cursor_column_;
    const char* bytes = text.data();
    const std::size_t count = text.size();
    const auto colour = static_cast<std::uint8_t>(colour_);
    std::size_t i = 0;
    for (; i < count && bytes[i] != '\a'; ++i) {
      glyphs[i] = bytes[i];
      colours[i] = colour;
    }
    if (i == count) {
      int end = cursor_column_ + static_cast<int>(text.size());
      mark_changed(cursor_row_, cursor_column_, end);
      cursor_column_ = end;
      return;
    }
  }
  int run_start = cursor_column_;
  for (char c : text) {
    if (c == '\a') {
      ++bells_;
      continue;
    }
    glyphs_[cursor_row_][cursor_column_] = c;
    colours_[cursor_row_][cursor_column_] = static_cast<std::uint8_t>(colour_);
    if (++cursor_column_ < kColumns) {
      continue;
    }
    mark_changed(cursor_row_, run_start, kColumns);
    run_start = 0;
    cursor_column_ = 0;
    if (++cursor_row_ == kRows) {
      scroll_up();
      cursor_row_ = kRows - 1;
    }
  }
  mark_changed(cursor_row_, run_start, cursor_column_);
}

void ScreenModel::write_number(std::int64_t value) {
  bool same_place = counted_.valid && counted_.row == cursor_row_ &&
                    counted_.column == cursor_column_ && counted_.colour == colour_;
  if (same_place && counted_.value >= 0 && value == counted_.value + 1 && count_on()) {
    counted_.value = value;
    cursor_column_ += counted_.length;
    return;
  }
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  int row = cursor_row_;
  int column = cursor_column_;
  write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  int length = static_cast<int>(end - digits);
  // Only a number that fits in its row is counted on in place.
  if (cursor_row_ == row && cursor_column_ == column + length) {
    counted_ = CountedNumber{true, row, column, length, colour_, value};
  }
}

bool ScreenModel::count_on() {
  // Locals, since stores through char pointers could alias every member.
  const int row = counted_.row;
  const int column = counted_.column;
  const int length = counted_.length;
  char* digits = glyphs_[row].data() + column;
  // The cells already have the colour: the number was written in it, and
  // anything else written since would have ended the counting.
  for (int at = length - 1; at >= 0; --at) {
    if (digits[at] != '9') {
      ++digits[at];
      mark_changed(row, column + at, column + length);
      return true;
    }
    digits[at] = '0';
  }
  // All nines: put them back, the number needs a digit more.
  std::fill(digits, digits + length, '9');
  return false;
}

std::string_view ScreenModel::row_text(int row) const {
  return std::string_view(glyphs_[row - 1].data(), kColumns);
}

int ScreenModel::last_used_row() const {
  for (int row = kRows; row >= 1; --row) {
    if (row_text(row).find_first_not_of(' ') != std::string_view::npos) {
      return row;
    }
  }
  return 0;
}

std::string ScreenModel::plain_text() const {
  std::string text;
  for (int row = 1; row <= last_used_row(); ++row) {
    std::string_view cells = row_text(row);
    for (char glyph : cells.substr(0, cells.find_last_not_of(' ') + 1)) {
      text.push_back(visible_glyph(glyph));
    }
    text.push_back('\n');
  }
  return text;
}

void ScreenModel::forget_changes() {
  changes_.fill(Span{});
  cleared_ = false;
  bells_forgotten_ = bells_;
}

void ScreenModel::mark_changed(int row, int first, int end) {
  if (first >= end) {
    return;
  }
  Span& span = changes_[row];
  span.first = std::min(span.first, first);
  span.end = std::max(span.end, end);
}

void ScreenModel::scroll_up() {
  counted_.valid = false;
  std::move(glyphs_.begin() + 1, glyphs_.end(), glyphs_.begin());
  std::move(colours_.begin() + 1, colours_.end(), colours_.begin());
  glyphs_.back().fill(' ');
  colours_.back().fill(static_cast<std::uint8_t>(colour_));
  for (auto& span : changes_) {
    span = Span{0, kColumns};
  }
}

}  // namespace quorveld
