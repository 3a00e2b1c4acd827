// docs/templates.md names every code the filler knows, and no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "templates/template_codes.h"

namespace quorveld {
namespace {

// The first cells of the table rows in the section of `page` under
// `heading`, where they are a name in backticks.
std::vector<std::string> names_listed(const std::string& page, const std::string& heading) {
  std::ifstream in(page);
  std::vector<std::string> names;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) {
      inside = line == heading;
    } else if (inside && line.starts_with("| `")) {
      std::size_t end = line.find('`', 3);
      names.push_back(line.substr(3, end - 3));
    }
  }
  return names;
}

TEST(TemplatesDoc, ListsEveryNameTheFillerKnows) {
  std::vector<std::string> known;
  for (const CodeName& name : plain_code_names()) {
    known.push_back(name.name);
  }
  for (const CodeName& name : day_code_names()) {
    known.push_back(std::string(kDayPrefix) + "k_" + name.name);
  }
  std::vector<std::string> listed =
      names_listed(std::string(QUORVELD_DOCS) + "/templates.md", "## The names");
  std::sort(known.begin(), known.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, known);
}

}  // namespace
}  // namespace quorveld
