// Fills a template with the bundled example's values and writes it to
// standard output, for tools/template-pictures; a template whose name ends
// in .RIP has its values escaped as the RIP bulletin's texts are.
//
//   quorveld_fill_example_template EXAMPLES TEMPLATE
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "support/example_values.h"
#include "templates/template_fill.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quorveld_fill_example_template EXAMPLES TEMPLATE\n";
    return 2;
  }
  std::string errors;
  std::optional<quorveld::TemplateValues> values =
      quorveld::testing_support::example_values(argv[1], &errors);
  if (!values) {
    std::cerr << errors;
    return 1;
  }
  std::string path = argv[2];
  quorveld::ValueEscape escape =
      path.ends_with(".RIP") ? quorveld::ValueEscape::kRip : quorveld::ValueEscape::kNone;
  std::string filled = quorveld::fill_template_codes(
      quorveld::testing_support::read_whole_file(path), *values, escape);
  std::fwrite(filled.data(), 1, filled.size(), stdout);
  return std::ferror(stdout) ? 1 : 0;
}
