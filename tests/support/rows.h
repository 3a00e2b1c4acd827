// Byte-for-byte comparison of a screen file with its expected rows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "input/config.h"
#include "input/log_stats.h"

namespace quorveld::testing_support {

// A named row of a screen file, with its line end if it has one.
struct Row {
  std::string name;
  std::string bytes;
};
using Rows = std::vector<Row>;

// Passes when `actual` is exactly the rows one after another; otherwise names
// the first row that differs and shows both versions of it.
inline ::testing::AssertionResult same_rows(const std::string& actual, const Rows& expected) {
  std::size_t at = 0;
  for (const Row& row : expected) {
    std::string got = actual.substr(std::min(at, actual.size()), row.bytes.size());
    if (got != row.bytes) {
      return ::testing::AssertionFailure()
             << "row " << row.name
             << " differs\n  expected: " << ::testing::PrintToString(row.bytes)
             << "\n  actual:   " << ::testing::PrintToString(got);
    }
    at += row.bytes.size();
  }
  if (at != actual.size()) {
    return ::testing::AssertionFailure() << "the file goes on after the last row: "
                                         << ::testing::PrintToString(actual.substr(at));
  }
  return ::testing::AssertionSuccess();
}

// A case of the texts above and below a bulletin, with the rows expected
// before and after the bulletin's own.
struct TextsCase {
  const char* name;
  std::string top;
  std::string bottom;
  Rows before;
  Rows after;
};

// The case's rows around the bulletin's own.
inline Rows around(const TextsCase& texts, const Rows& screen) {
  Rows rows = texts.before;
  rows.insert(rows.end(), screen.begin(), screen.end());
  rows.insert(rows.end(), texts.after.begin(), texts.after.end());
  return rows;
}

inline std::string repeat(std::size_t count, char c) {
  return std::string(count, c);
}
inline std::string sp(std::size_t count) {
  return repeat(count, ' ');
}

// The code-page-437 line bytes of the boxes, and the line end of a screen
// file.
inline const std::string kDA = "\xDA", kBF = "\xBF", kC0 = "\xC0", kD9 = "\xD9", kB3 = "\xB3";
inline const std::string kEnd = "\r\n";

// A configuration with two titles, all colours 0 and no top or bottom text.
inline Config titled(std::string title1, std::string title2) {
  Config config;
  config.title1 = std::move(title1);
  config.title2 = std::move(title2);
  config.top_text = "NONE";
  config.bottom_text = "NONE";
  return config;
}

// Totals of 0 over a period whose dates have 7 and whose times 8 characters.
inline LogStats period_stats() {
  LogStats stats;
  stats.start_date = "21Dec26";
  stats.start_time = "03:15:02";
  stats.end_date = "24Dec26";
  stats.end_time = "03:15:16";
  return stats;
}

}  // namespace quorveld::testing_support
