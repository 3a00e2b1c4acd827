// The example board's templates (examples/templates/): every @ in them
// belongs to a code the filler knows, and filled, they fit a caller's 80
// columns and 24 rows, on the bundled example's night and on a busy week.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/example_values.h"
#include "support/lines.h"
#include "support/terminal_columns.h"
#include "templates/template_fill.h"
#include "templates/template_scan.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

constexpr int kCallersColumns = 80;
// A screen taller than a caller's terminal scrolls its top away.
constexpr std::size_t kCallersRows = 24;

struct ExampleTemplate {
  std::string name;
  std::string bytes;
  bool rip = false;
};

std::vector<ExampleTemplate> example_templates() {
  std::vector<ExampleTemplate> templates;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(QUORVELD_EXAMPLES) + "/templates")) {
    std::string name = entry.path().filename().string();
    if (name != "QUORVELD.CFG") {
      templates.push_back(
          {name, read_whole_file(entry.path().string()), entry.path().extension() == ".RIP"});
    }
  }
  return templates;
}

TemplateValues the_examples_night() {
  std::string errors;
  std::optional<TemplateValues> values = example_values(QUORVELD_EXAMPLES, &errors);
  EXPECT_TRUE(values) << errors;
  return values.value_or(TemplateValues{});
}

// Seven nights of five-digit totals under titles of the longest length.
TemplateValues a_busy_week() {
  TemplateValues values = the_examples_night();
  values.title1 = std::string(Config::kTitleLimit, 'W');
  values.title2 = std::string(Config::kTitleLimit, 'M');
  values.totals.fill(99999);
  values.runs = 999;
  values.days = 365;
  values.latest_days.resize(7, values.latest_days.front());
  for (TemplateDay& day : values.latest_days) {
    day.runs = 99;
    day.totals.fill(99999);
  }
  return values;
}

TEST(ExampleTemplates, NameOnlyCodesTheFillerKnows) {
  std::vector<ExampleTemplate> templates = example_templates();
  ASSERT_GE(templates.size(), 5u);
  for (const ExampleTemplate& drawn : templates) {
    TemplateScan scan = scan_template(drawn.bytes);
    EXPECT_FALSE(scan.names_no_code()) << drawn.name;
    for (const NearMiss& miss : scan.near_misses) {
      ADD_FAILURE() << drawn.name << ":" << miss.place.line << ":" << miss.place.column << ": @"
                    << miss.written << "@ is no code";
    }
    // An @ that begins no code is copied to callers as it is: a code that is
    // no near miss of a name either (@FOO@) shows here.
    std::string_view content = filled_part(drawn.bytes);
    EXPECT_EQ(static_cast<std::size_t>(std::count(content.begin(), content.end(), '@')),
              2 * scan.codes.size())
        << drawn.name;
  }
}

TEST(ExampleTemplates, FilledFitACallersScreen) {
  const struct {
    const char* name;
    TemplateValues values;
  } kNights[] = {
      {"the example's night", the_examples_night()},
      {"a busy week", a_busy_week()},
  };
  for (const auto& night : kNights) {
    for (const ExampleTemplate& drawn : example_templates()) {
      if (drawn.rip) {
        continue;  // drawn in pixels, not in columns
      }
      std::string filled = fill_template_codes(drawn.bytes, night.values, ValueEscape::kNone);
      std::vector<std::string> rows = lines_of(std::string(filled_part(filled)));
      EXPECT_LE(rows.size(), kCallersRows) << drawn.name << ", " << night.name;
      for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_LE(columns_of(rows[row]), kCallersColumns)
            << drawn.name << ", " << night.name << ", row " << row + 1 << ": "
            << ::testing::PrintToString(rows[row]);
      }
    }
  }
}

}  // namespace
}  // namespace quorveld
