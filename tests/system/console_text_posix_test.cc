// Text beyond ASCII for a POSIX terminal, which reads UTF-8.
#include "system/console_text.h"

#include <gtest/gtest.h>

namespace quorveld {
namespace {

TEST(ConsoleText, IsUtf8OnPosix) {
  EXPECT_EQ(console_text(U"Caf\u00E9 \u2554\u20AC\U0001F600"),
            "Caf\xC3\xA9 \xE2\x95\x94\xE2\x82\xAC\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace quorveld
