// Shows the status screen on a VT100-compatible terminal. Every operation goes
// to the console's screen model first; the terminal is then repainted from
// the cells that changed, so it always ends up showing exactly what the model
// holds.
//
// Every text is painted at once. Only the progress number of a long scan,
// which replaces itself in the same cells once per log line, is held back
// while its last repaint is younger than kRepaintInterval; flush(), any other
// operation or finish() paints it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen_model.h"

namespace quorveld {

class TerminalConsole final : public Console {
 public:
  // Bytes for the terminal.
  using Sink = std::function<void(std::string_view bytes)>;
  // A monotonic clock in milliseconds.
  using Clock = std::function<std::int64_t()>;
  // Takes the bytes that put the terminal back (attributes reset, cursor on
  // the row below the screen) should the run be interrupted now; called
  // whenever they change, and with none once finish() has put it back.
  using RestoreSink = std::function<void(std::string_view bytes)>;
  // About 25 repaints of the progress number a second.
  static constexpr std::int64_t kRepaintInterval = 40;

  // With colour off (NO_COLOR), no colour sequences are sent at all.
  TerminalConsole(Sink sink, Clock clock, RestoreSink restore, bool colour);

  void clear() override;
  void set_colour(int colour) override { screen_.set_colour(colour); }
  void move_to(int column, int row) override { screen_.move_to(column, row); }
  void clear_to_end_of_row() override;
  void write(std::string_view text) override;
  void write_number(std::int64_t value) override;
  void flush() override;
  // Paints what is held back, resets the attributes and leaves the cursor on
  // the row below the last used one, where the shell's prompt can go.
  void finish() override;

  // What the terminal shows once everything held back is painted.
  const ScreenModel& screen() const { return screen_; }

 private:
  void repaint();
  void paint_row(int row, int first, int end);
  void select_colour(int colour);
  // Resets the attributes and leaves the cursor below the last used row.
  std::string closing_bytes() const;
  void update_restore();

  ScreenModel screen_;
  Sink sink_;
  Clock clock_;
  RestoreSink restore_;
  bool colour_enabled_;
  std::string out_;
  int painted_colour_ = -1;  // the terminal's colour; -1 when unknown
  // Where the last write_number began, while nothing but moves and colour
  // changes came after it; row 0 when there is none.
  int number_row_ = 0;
  int number_column_ = 0;
  std::int64_t last_number_repaint_ = 0;
  bool held_back_ = false;
  // The last used row that the restore bytes were made for; -1 for none.
  int restore_row_ = -1;
};

}  // namespace quorveld
