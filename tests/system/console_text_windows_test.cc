// Text beyond ASCII for the Windows console, which shows bytes in the OEM
// code page.
#include "system/console_text.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace quorveld {
namespace {

TEST(ConsoleText, IsTheOemCodePageOnWindows) {
  if (::GetOEMCP() != 437) {
    GTEST_SKIP() << "written for code page 437, not " << ::GetOEMCP();
  }
  EXPECT_EQ(console_text(U"Caf\u00E9 \u2554\u0398"), "Caf\x82 \xC9\xE9");
  EXPECT_EQ(console_text(U"\u20AC\U0001F600"), "<U+20AC><U+1F600>");
}

}  // namespace
}  // namespace quorveld
