/*
 * Shows a ScreenModel on a terminal by sending only what changed. The calls that alter cells
 * update the model first; repaint() then turns its recorded changes into escape sequences in out_,
 * passes them to the sink in one piece and forgets them. write_number() may put that off, and
 * flush() or the next repaint catches up. Meanwhile the restore sink is given the bytes that would
 * close the screen as it stands, until finish() sends them itself and replaces them with an empty
 * string.
 */
#include "console/terminal_console.h"

#include <utility>

#include "base/pc_palette.h"

namespace quorveld {
namespace {

void append_number(std::string& out, int value) {
  out += std::to_string(value);
}

// Moves the terminal's cursor; columns and rows count from 1.
void append_move(std::string& out, int column, int row) {
  out += "\x1b[";
  append_number(out, row);
  out += ';';
  append_number(out, column);
  out += 'H';
}

}  // namespace

TerminalConsole::TerminalConsole(Sink sink, Clock clock, RestoreSink restore, bool colour)
    : sink_(std::move(sink)),
      clock_(std::move(clock)),
      restore_(std::move(restore)),
      colour_enabled_(colour) {}

void TerminalConsole::clear() {
  // Rows count from 1, so 0 matches no cursor position and the next number is painted at once.
  number_row_ = 0;
  screen_.clear();
  repaint();
}

void TerminalConsole::clear_to_end_of_row() {
  number_row_ = 0;
  screen_.clear_to_end_of_row();
  repaint();
}

void TerminalConsole::write(std::string_view text) {
  number_row_ = 0;
  screen_.write(text);
  repaint();
}

void TerminalConsole::write_number(std::int64_t value) {
  // The position is read before the write, which moves the cursor past the digits.
  int row = screen_.cursor_row();
  int column = screen_.cursor_column();
  bool same_cells = row == number_row_ && column == number_column_;
  number_row_ = row;
  number_column_ = column;
  screen_.write_number(value);
  std::int64_t now = clock_();
  // The model already holds the new number, so a later repaint shows the latest one. The time of
  // the last painting stays unchanged here, so a steady stream still appears once per interval.
  if (same_cells && now - last_number_repaint_ < kRepaintInterval) {
    held_back_ = true;
    return;
  }
  repaint();
  last_number_repaint_ = now;
}

void TerminalConsole::flush() {
  if (held_back_) {
    repaint();
  }
}

void TerminalConsole::finish() {
  repaint();
  out_ = closing_bytes();
  sink_(out_);
  out_.clear();
  restore_("");
}

void TerminalConsole::repaint() {
  held_back_ = false;
  // A lone BEL changes no cell but must still be sent.
  bool anything = screen_.cleared() || screen_.bells_since_forget() > 0;
  for (int row = 1; row <= kRows; ++row) {
    anything = anything || !screen_.changed(row).empty();
  }
  if (!anything) {
    return;
  }
  if (screen_.cleared()) {
    if (colour_enabled_) {
      out_ += "\x1b[0m";
      // No palette colour has this value, so the next cell painted selects its colour anew.
      painted_colour_ = -1;
    }
    out_ += "\x1b[H\x1b[2J";
  }
  for (int row = 1; row <= kRows; ++row) {
    const ScreenModel::Span& span = screen_.changed(row);
    if (!span.empty()) {
      paint_row(row, span.first, span.end);
    }
  }
  out_.append(static_cast<std::size_t>(screen_.bells_since_forget()), '\a');
  append_move(out_, screen_.cursor_column(), screen_.cursor_row());
  // Only now, since the spans and the bell count read above are reset by this call.
  screen_.forget_changes();
  sink_(out_);
  out_.clear();
  update_restore();
}

void TerminalConsole::paint_row(int row, int first, int end) {
  append_move(out_, first + 1, row);
  // The span counts from 0 without its end, the terminal from 1: [4, 7) paints columns 5 to 7.
  for (int column = first + 1; column <= end; ++column) {
    select_colour(screen_.colour_at(column, row));
    out_ += visible_glyph(screen_.glyph(column, row));
  }
}

void TerminalConsole::select_colour(int colour) {
  if (!colour_enabled_ || colour == painted_colour_) {
    return;
  }
  AnsiColour ansi = kAnsiOfPcColour[colour];
  out_ += "\x1b[0;";
  append_number(out_, (ansi.bright ? 90 : 30) + ansi.index);
  out_ += 'm';
  painted_colour_ = colour;
}

std::string TerminalConsole::closing_bytes() const {
  std::string bytes = colour_enabled_ ? "\x1b[0m" : "";
  append_move(bytes, 1, screen_.last_used_row() == 0 ? 1 : screen_.last_used_row());
  bytes += "\r\n";
  return bytes;
}

// Only a repaint that reaches a new row changes where the cursor must go, so
// the bytes are made again only then.
void TerminalConsole::update_restore() {
  int row = screen_.last_used_row();
  if (row != restore_row_) {
    restore_row_ = row;
    restore_(closing_bytes());
  }
}

}  // namespace quorveld
