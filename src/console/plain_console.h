// The console for a run whose standard output is not a terminal (a nightly
// batch job, a pipe) or is a terminal that understands no escape sequences
// (TERM=dumb): nothing is sent while the run works, and at the end the final
// screen is printed once as plain text, without escape sequences, BEL bytes
// or any other control byte.
#pragma once

#include <functional>
#include <string_view>

#include "console/console.h"
#include "console/screen_model.h"

namespace quorveld {

class PlainConsole final : public Console {
 public:
  using Sink = std::function<void(std::string_view bytes)>;

  explicit PlainConsole(Sink sink);

  void clear() override { screen_.clear(); }
  void set_colour(int colour) override { screen_.set_colour(colour); }
  void move_to(int column, int row) override { screen_.move_to(column, row); }
  void clear_to_end_of_row() override { screen_.clear_to_end_of_row(); }
  void write(std::string_view text) override { screen_.write(text); }
  void write_number(std::int64_t value) override { screen_.write_number(value); }
  void flush() override {}
  void finish() override;

  const ScreenModel& screen() const { return screen_; }

 private:
  ScreenModel screen_;
  Sink sink_;
};

}  // namespace quorveld
