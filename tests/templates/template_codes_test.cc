// The manual gives every name a code may carry, as the filler knows them.
#include "templates/template_codes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace quorveld {
namespace {

TEST(TemplateCodes, TheConfigurationPageGivesEveryName) {
  std::ifstream page(QUORVELD_CONFIG_PAGE);
  std::stringstream text;
  text << page.rdbuf();
  const std::string source = text.str();
  ASSERT_FALSE(source.empty()) << QUORVELD_CONFIG_PAGE;
  for (const CodeName& name : plain_code_names()) {
    EXPECT_NE(source.find(" " + name.name), std::string::npos) << name.name;
  }
  // The days' names that are no total's, after "DAYk_".
  for (const char* after : {"_DATE", "_RUNS", "_BAR"}) {
    EXPECT_NE(source.find(after), std::string::npos) << after;
  }
}

}  // namespace
}  // namespace quorveld
