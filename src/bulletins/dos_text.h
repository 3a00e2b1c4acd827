// The bytes of a bulletin as a DOS text file: every line feed is written as
// carriage return and line feed, and no other byte is changed.
#pragma once

#include <string>
#include <string_view>

namespace quorveld {

class DosText {
 public:
  void add(std::string_view text) {
    for (char c : text) {
      if (c == '\n') {
        bytes_.push_back('\r');
      }
      bytes_.push_back(c);
    }
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace quorveld
