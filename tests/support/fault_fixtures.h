// What the fault tests on the real program share, on every system: a small
// log, last night's bulletins in a scratch folder and a look at the ASCII
// bulletin's netmail row.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/failure_cases.h"
#include "testing/test_logs.h"

namespace quorveld::testing_support {

// One run that imports 4 netmails.
inline const std::string& kLog = kNetmailNight;

// The number on the netmail imported row (row 12) of an ASCII bulletin.
inline long long netmail_imported(const std::string& ascii) {
  std::size_t at = 0;
  for (int row = 1; row < 12; ++row) {
    at = ascii.find("\r\n", at) + 2;
  }
  std::string row = ascii.substr(at, ascii.find("\r\n", at) - at);
  return std::stoll(row.substr(11));
}

template <typename Folder>
void put_last_night(const Folder& folder) {
  for (const auto& [name, bytes] : kLastNight) {
    folder.put(name, bytes);
  }
}

template <typename Folder>
void expect_last_night(const Folder& folder, const std::string& what) {
  for (const auto& [name, bytes] : kLastNight) {
    EXPECT_EQ(folder.get(name), bytes) << what << ": " << name;
  }
}

// The names in the folder at `folder` that look like a staged file's.
inline std::vector<std::string> staged_files_at(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".quorveld-") != std::string::npos) {
      found.push_back(entry.path().filename().string());
    }
  }
  return found;
}

// The names in `folder` of files staged to replace a bulletin; a run that
// has ended, however, leaves none.
template <typename Folder>
std::vector<std::string> staged_files_in(const Folder& folder) {
  std::vector<std::string> staged;
  for (const std::string& name : folder.names()) {
    if (name.find(".quorveld-") != std::string::npos) {
      staged.push_back(name);
    }
  }
  return staged;
}

}  // namespace quorveld::testing_support
