// A console that shows nothing: for a run told to be quiet (--quiet), whose
// steps paint their status on a console all the same.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace quorveld {

class SilentConsole final : public Console {
 public:
  void clear() override {}
  void set_colour(int) override {}
  void move_to(int, int) override {}
  void clear_to_end_of_row() override {}
  void write(std::string_view) override {}
  void write_number(std::int64_t) override {}
  void flush() override {}
  void finish() override {}
};

}  // namespace quorveld
