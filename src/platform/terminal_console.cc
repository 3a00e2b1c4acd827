/*
 * Turns changes in the inherited screen model into terminal sequences. Drawing operations update
 * the model first; repaint() then gathers the changed cells, the bells and the cursor position in
 * out_, hands them to sink_ in one piece and has the model forget them. A write over the latest
 * cells may skip the repaint, and its changes then stay in the model until a later one.
 */
#include "platform/terminal_console.h"

#include <algorithm>
#include <utility>

namespace quorveld {
namespace {

// The terminal's colour number for each of the 16 PC text colours: the PC
// palette puts blue at 1 and red at 4, ANSI the other way round.
constexpr int kAnsiColour[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

void append_number(std::string& out, int value) {
  out += std::to_string(value);
}

}  // namespace

TerminalConsole::TerminalConsole(Sink sink, Clock clock, bool colour)
    : sink_(std::move(sink)), clock_(std::move(clock)), colour_enabled_(colour) {}

void TerminalConsole::clear() {
  ScreenModel::clear();
  repaint();
}

void TerminalConsole::clear_to_end_of_row() {
  ScreenModel::clear_to_end_of_row();
  repaint();
}

void TerminalConsole::write(std::string_view text) {
  int row = cursor_row();
  int first = cursor_column();
  ScreenModel::write(text);
  repaint_after_write(row, first);
}

void TerminalConsole::write_number(std::int64_t value) {
  int row = cursor_row();
  int first = cursor_column();
  ScreenModel::write_number(value);
  repaint_after_write(row, first);
}

void TerminalConsole::repaint_after_write(int row, int first) {
  // A write starting right at rewrite_end_ counts as well. If one write takes the cursor from
  // column 10 to 13, the next on that row may start anywhere from 10 to 13.
  bool rewrite = row == rewrite_row_ && first >= rewrite_first_ && first <= rewrite_end_;
  int end = cursor_row() == row ? cursor_column() : kColumns + 1;
  if (rewrite) {
    rewrite_end_ = std::max(rewrite_end_, end);
  } else {
    rewrite_row_ = row;
    rewrite_first_ = first;
    rewrite_end_ = end;
  }
  // A pending bell is not held back. Skipped repaints leave last_repaint_ alone, so steady
  // rewriting still shows once 40 ms have passed.
  if (rewrite && bells_since_forget() == 0 && clock_() - last_repaint_ < kRepaintInterval) {
    return;
  }
  repaint();
}

void TerminalConsole::finish() {
  repaint();
  if (colour_enabled_) {
    out_ += "\x1b[0m";
  }
  out_ += "\x1b[";
  append_number(out_, last_used_row() == 0 ? 1 : last_used_row());
  out_ += ";1H\r\n";
  sink_(out_);
  out_.clear();
}

void TerminalConsole::repaint() {
  bool anything = cleared() || bells_since_forget() > 0;
  for (int row = 1; row <= kRows; ++row) {
    anything = anything || !changed(row).empty();
  }
  if (!anything) {
    return;
  }
  if (cleared()) {
    // Reset before erasing, as some terminals fill erased cells with the current attributes. The
    // -1 makes select_colour() send the next colour afresh.
    if (colour_enabled_) {
      out_ += "\x1b[0m";
      painted_colour_ = -1;
    }
    out_ += "\x1b[H\x1b[2J";
  }
  for (int row = 1; row <= kRows; ++row) {
    if (!changed(row).empty()) {
      paint_row(row, changed(row).first, changed(row).end);
    }
  }
  out_.append(static_cast<size_t>(bells_since_forget()), '\a');
  // Painting has moved the terminal's cursor, so the model's position is sent last.
  out_ += "\x1b[";
  append_number(out_, cursor_row());
  out_ += ';';
  append_number(out_, cursor_column());
  out_ += 'H';
  forget_changes();
  sink_(out_);
  out_.clear();
  last_repaint_ = clock_();
}

void TerminalConsole::paint_row(int row, int first, int end) {
  out_ += "\x1b[";
  append_number(out_, row);
  out_ += ';';
  // `first` counts from 0 and the terminal from 1: a `first` of 4 and an `end` of 7 paint columns
  // 5, 6 and 7.
  append_number(out_, first + 1);
  out_ += 'H';
  for (int column = first + 1; column <= end; ++column) {
    select_colour(colour_at(column, row));
    unsigned char glyph = static_cast<unsigned char>(this->glyph(column, row));
    // A control byte from a path would be taken as a terminal command.
    out_ += (glyph < 0x20 || glyph == 0x7F) ? '?' : static_cast<char>(glyph);
  }
}

void TerminalConsole::select_colour(int colour) {
  if (!colour_enabled_ || colour == painted_colour_) {
    return;
  }
  // Colour 1 maps to 34 and is sent as "0;34", where the 0 drops earlier attributes.
  out_ += "\x1b[0;";
  append_number(out_, kAnsiColour[colour]);
  out_ += 'm';
  painted_colour_ = colour;
}

}  // namespace quorveld
