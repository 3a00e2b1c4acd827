// Byte-for-byte comparison of a screen file with its expected rows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory_file_system.h"
#include "platform/text_file.h"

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
             << "row " << row.name << " differs\n  expected: " << ::testing::PrintToString(row.bytes)
             << "\n  actual:   " << ::testing::PrintToString(got);
    }
    at += row.bytes.size();
  }
  if (at != actual.size()) {
    return ::testing::AssertionFailure()
           << "the file goes on after the last row: "
           << ::testing::PrintToString(actual.substr(at));
  }
  return ::testing::AssertionSuccess();
}

// What a writer puts into a file, as it reaches the disk.
inline std::string render(const std::function<void(TextWriter&)>& writer) {
  MemoryFileSystem files;
  std::unique_ptr<OutputFile> file;
  EXPECT_TRUE(files.create_screen("screen", &file).ok());
  TextWriter text(*file);
  writer(text);
  EXPECT_TRUE(text.flush().ok());
  return files.contents("screen");
}

inline std::string sp(std::size_t count) { return std::string(count, ' '); }
inline std::string repeat(std::size_t count, char c) { return std::string(count, c); }

}  // namespace quorveld::testing_support
