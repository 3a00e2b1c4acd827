// Shows the status screen on a VT100-compatible terminal. Every operation goes
// to the screen model first; the terminal is then repainted from the cells
// that changed, so it always ends up showing exactly what the model holds.
//
// The progress number of a long scan rewrites its own cells once per log
// line. A write that starts inside the cells of the writes just before it on
// the same row is therefore held back while the last repaint is younger than
// kRepaintInterval; the next other operation, or finish(), paints it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/screen_model.h"

namespace quorveld {

class TerminalConsole final : public ScreenModel {
 public:
  // Bytes for the terminal.
  using Sink = std::function<void(std::string_view bytes)>;
  // A monotonic clock in milliseconds.
  using Clock = std::function<std::int64_t()>;
  static constexpr std::int64_t kRepaintInterval = 40;

  // With colour off (NO_COLOR), no colour sequences are sent at all.
  TerminalConsole(Sink sink, Clock clock, bool colour);

  void clear() override;
  void move_to(int column, int row) override { ScreenModel::move_to(column, row); }
  void set_colour(int colour) override { ScreenModel::set_colour(colour); }
  void clear_to_end_of_row() override;
  void write(std::string_view text) override;
  void write_number(std::int64_t value) override;
  // Paints what is pending, resets the attributes and leaves the cursor on
  // the row below the last used one, where the shell's prompt can go.
  void finish() override;

 private:
  // Paints now, unless the last write went inside the cells of the writes
  // just before it and the last repaint is recent.
  void repaint_after_write(int row, int first);
  void repaint();
  void paint_row(int row, int first, int end);
  void select_colour(int colour);

  Sink sink_;
  Clock clock_;
  bool colour_enabled_;
  std::string out_;
  int painted_colour_ = -1;  // the terminal's colour; -1 when unknown
  // The cells covered by the latest run of writes over each other.
  int rewrite_row_ = 0;
  int rewrite_first_ = 0;
  int rewrite_end_ = 0;
  std::int64_t last_repaint_ = 0;
};

}  // namespace quorveld
