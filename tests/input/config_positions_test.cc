// The table of the configuration file in docs/configuration.md says what the
// positions table says, which is also what the check's report names each
// value: its meaning, its kind and its default.
#include "input/config_positions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorveld {
namespace {

// The cells of each row of the documented table that starts with `header`.
std::vector<std::vector<std::string>> documented_table(const std::string& header) {
  std::ifstream document(QUORVELD_CONFIGURATION_DOC);
  std::vector<std::vector<std::string>> rows;
  bool inside = false;
  for (std::string line; std::getline(document, line);) {
    if (!inside) {
      inside = line == header;
      continue;
    }
    if (!line.starts_with("|")) {
      break;
    }
    if (line.starts_with("|---")) {
      continue;
    }
    std::vector<std::string> cells;
    std::istringstream cut(line.substr(1));
    for (std::string cell; std::getline(cut, cell, '|');) {
      cells.push_back(cell.substr(1, cell.size() - 2));
    }
    rows.push_back(cells);
  }
  return rows;
}

// The default as the table writes it: "—" for none, where the value must be
// given.
std::string default_cell(const ConfigPosition& position) {
  return position.may_be_missing ? "`" + std::string(position.default_value) + "`" : "—";
}

TEST(ConfigPositions, DocumentedTableSaysTheSame) {
  auto rows = documented_table("| Value | Meaning | Kind | Default |");
  std::size_t row = 0;
  for (int number = 0; number < kConfigValueCount; ++number, ++row) {
    ASSERT_LT(row, rows.size()) << "the documented table ends before value " << number;
    const std::vector<std::string>& cells = rows[row];
    ASSERT_EQ(cells.size(), 4u) << "row " << row;
    const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(number)];
    EXPECT_EQ(cells[1], position.meaning) << "value " << number;
    EXPECT_EQ(cells[3], default_cell(position)) << "value " << number;
    if (position.kind != ValueKind::kAttribute) {
      EXPECT_EQ(cells[0], std::to_string(number));
      EXPECT_TRUE(cells[2].starts_with(kind_name(position.kind))) << "value " << number;
      continue;
    }
    // An attribute and the colour code after it share a row.
    const ConfigPosition& code = kConfigPositions[static_cast<std::size_t>(++number)];
    EXPECT_EQ(cells[0], std::to_string(number - 1) + ", " + std::to_string(number));
    EXPECT_EQ(code.meaning, position.meaning) << "value " << number;
    EXPECT_EQ(default_cell(code), default_cell(position)) << "value " << number;
    EXPECT_EQ(cells[2], "attribute, " + std::string(kind_name(code.kind))) << "value " << number;
  }
  EXPECT_EQ(row, rows.size()) << "the documented table has rows beyond value "
                              << kConfigValueCount - 1;
}

}  // namespace
}  // namespace quorveld
