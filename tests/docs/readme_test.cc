// README's example of the check, held to what the program says of the
// bundled example.
#include <gtest/gtest.h>

#include <string>

#include "support/documented.h"
#include "support/example.h"
#include "support/program.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

// The warning a newcomer meets in the check of the example, whose log ends
// on 24Dec26, on the day README shows it.
TEST(Readme, ShowsTheWarningTheExamplesCheckGives) {
  ScratchFolder folder;
  copy_example(folder);
  // 3 January 2027, at noon UTC.
  ProgramResult check = run_program(folder, {"--check"}, "SOURCE_DATE_EPOCH=1798977600");
  EXPECT_EQ(check.exit_code, 1) << check.output;
  std::size_t findings = check.output.find("\nFindings: ");
  ASSERT_NE(findings, std::string::npos) << check.output;
  EXPECT_EQ(documented_block(std::string(QUORVELD_DOCS) + "/../README.md",
                             "On 3 January 2027 it says:"),
            check.output.substr(findings + 1));
}

}  // namespace
}  // namespace quorveld
