// A console for the run's tests: an in-memory screen that also remembers
// every status text written at the start of the status row, which later ones
// overwrite, and the progress number it shows after every write_number and
// at every flush.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_model.h"
#include "run/console_texts.h"

namespace quorveld::testing_support {

class RecordingConsole final : public Console {
 public:
  void clear() override { screen_.clear(); }
  void set_colour(int colour) override { screen_.set_colour(colour); }
  void move_to(int column, int row) override { screen_.move_to(column, row); }
  void clear_to_end_of_row() override { screen_.clear_to_end_of_row(); }
  void write(std::string_view text) override {
    if (screen_.cursor_column() == 1 && screen_.cursor_row() == kStatusRow) {
      statuses.emplace_back(text);
    }
    screen_.write(text);
  }
  void write_number(std::int64_t value) override {
    bool progress =
        screen_.cursor_column() == kProgressColumn && screen_.cursor_row() == kStatusRow;
    screen_.write_number(value);
    if (progress) {
      numbers.push_back(progress_number());
    }
  }
  void flush() override { flushed_numbers.push_back(progress_number()); }
  void finish() override {}

  const ScreenModel& screen() const { return screen_; }

  std::vector<std::string> numbers;
  std::vector<std::string> statuses;
  std::vector<std::string> flushed_numbers;

 private:
  std::string progress_number() const {
    std::string_view shown = screen_.row_text(kStatusRow).substr(kProgressColumn - 1);
    return std::string(shown.substr(0, shown.find(' ')));
  }

  ScreenModel screen_;
};

}  // namespace quorveld::testing_support
