/*
 * Checks that DosText widens only line feeds, across added pieces and a long one; a lone CR stays
 * single.
 */
#include "bulletins/dos_text.h"

#include <gtest/gtest.h>

namespace quorveld {
namespace {

TEST(DosText, WritesLineFeedsAsCrLfAndNothingElseChanged) {
  DosText text;
  text.add("a\nb\xDA%d\r");
  text.add(std::string(40000, 'x') + "\n");
  EXPECT_EQ(text.take(), "a\r\nb\xDA%d\r" + std::string(40000, 'x') + "\r\n");
}

}  // namespace
}  // namespace quorveld
