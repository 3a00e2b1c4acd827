// An in-memory 80 x 25 text console. It is the truth of what the status screen
// shows: the terminal and plain-text consoles each own one and show it, and
// tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/visible_text.h"
#include "console/console.h"

namespace quorveld {

class ScreenModel final : public Console {
 public:
  // The colour of a fresh console: light grey, as on a PC.
  static constexpr int kDefaultColour = 7;

  ScreenModel();

  void clear() override;
  void set_colour(int colour) override;
  void move_to(int column, int row) override;
  void clear_to_end_of_row() override;
  void write(std::string_view text) override;
  // A number one more than the number last written at the same place in the
  // same colour is counted on in its cells, usually by changing one digit,
  // which is what the progress number of a long scan does on every line.
  void write_number(std::int64_t value) override;
  void flush() override {}
  void finish() override {}

  // The byte and the colour of one cell.
  char glyph(int column, int row) const { return glyphs_[row - 1][column - 1]; }
  int colour_at(int column, int row) const { return colours_[row - 1][column - 1]; }
  // All 80 cells of a row.
  std::string_view row_text(int row) const;
  int cursor_column() const { return cursor_column_ + 1; }
  int cursor_row() const { return cursor_row_ + 1; }
  // How often a BEL was written since the model was made.
  int bells() const { return bells_; }
  // The last row that holds anything but blanks, or 0 when all are blank.
  int last_used_row() const;
  // Rows 1 to the last used row, trailing blanks removed, each ended by LF,
  // with each cell's visible_glyph().
  std::string plain_text() const;

  // The cells changed since the last call of forget_changes(), for views
  // that repaint only what changed: per row, columns [first, end) counted
  // from 0. cleared() says the whole screen was blanked first.
  struct Span {
    int first = kColumns;
    int end = 0;
    bool empty() const { return first >= end; }
  };
  const Span& changed(int row) const { return changes_[row - 1]; }
  bool cleared() const { return cleared_; }
  int bells_since_forget() const { return bells_ - bells_forgotten_; }
  void forget_changes();

 private:
  void mark_changed(int row, int first, int end);
  void scroll_up();
  // Adds one to the number in the cells of counted_; false when a digit
  // more is needed.
  bool count_on();

  // The number last written by write_number, while its cells still hold it.
  struct CountedNumber {
    bool valid = false;
    int row = 0;
    int column = 0;
    int length = 0;
    int colour = 0;
    std::int64_t value = 0;
  };

  std::array<std::array<char, kColumns>, kRows> glyphs_;
  std::array<std::array<std::uint8_t, kColumns>, kRows> colours_;
  std::array<Span, kRows> changes_;
  bool cleared_ = false;
  int cursor_column_ = 0;  // counted from 0 inside this class
  int cursor_row_ = 0;
  int colour_ = kDefaultColour;
  int bells_ = 0;
  int bells_forgotten_ = 0;
  CountedNumber counted_;
};

}  // namespace quorveld
