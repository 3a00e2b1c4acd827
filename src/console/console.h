// The text console of 80 columns by 25 rows that the run paints its status
// screen on. Columns and rows count from 1.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorveld {

class Console {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  virtual ~Console() = default;

  // Blanks every cell and puts the cursor at column 1, row 1.
  virtual void clear() = 0;
  // Sets the colour (0 to 15, the PC text palette) of later output.
  virtual void set_colour(int colour) = 0;
  // Moves the cursor; a position outside the screen is ignored and the
  // cursor stays where it was.
  virtual void move_to(int column, int row) = 0;
  // Blanks the cells from the cursor to the end of its row; the cursor stays.
  virtual void clear_to_end_of_row() = 0;
  // Writes text at the cursor, one cell a byte, continuing at the start of the
  // next row when a row is full and scrolling up when the last row is full.
  // A BEL byte sounds the bell and takes no cell.
  virtual void write(std::string_view text) = 0;
  // Writes a number at the cursor in decimal (printf's "%lld" for a 64-bit
  // value), as write() writes a text. A view may hold back a number that keeps replacing itself
  // in the same cells (the progress of a scan) for a few milliseconds.
  virtual void write_number(std::int64_t value) = 0;
  // Paints anything held back; the run calls it before it may have to wait
  // for input, so the screen never lags behind while the run waits.
  virtual void flush() = 0;
  // Brings whatever shows the console up to date for the end of the run.
  virtual void finish() = 0;
};

}  // namespace quorveld
