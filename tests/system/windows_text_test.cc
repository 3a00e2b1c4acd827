// The conversions between the OEM code page, in which paths are bytes, and
// Windows' UTF-16: a name either comes through exactly or is refused.
#include <gtest/gtest.h>

#include "system/windows_text.h"

namespace quorveld {
namespace {

TEST(WindowsText, PathsComeThroughTheOemCodePageExactlyOrNotAtAll) {
  if (::GetOEMCP() != 437 && ::GetOEMCP() != 850) {
    GTEST_SKIP() << "the cases are written for code page 437 or 850, not " << ::GetOEMCP();
  }
  struct Case {
    const wchar_t* wide;
    bool fits;
    const char* bytes;
  };
  const Case cases[] = {
      {L"C:\\BBS\\MAILSTAT.ANS", true, "C:\\BBS\\MAILSTAT.ANS"},
      {L"CAF\u00e9.ANS", true, "CAF\x82.ANS"},
      {L"\u00c7\u00fc", true, "\x80\x81"},
      // A look-alike would name a different file: "A" for A-macron, "?" for
      // a CJK character.
      {L"\u0100.ANS", false, ""},
      {L"\u4e2d.ANS", false, ""},
  };
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_EQ(to_oem_code_page(c.wide, &bytes), c.fits) << c.bytes;
    if (c.fits) {
      EXPECT_EQ(bytes, c.bytes);
      std::wstring back;
      EXPECT_TRUE(from_oem_code_page(bytes, &back));
      EXPECT_EQ(back, c.wide) << c.bytes;
    }
  }
}

TEST(WindowsText, SaysWhyInTheSystemsWordsWithoutTheFinalFullStop) {
  std::string reason = system_message(ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(reason.empty());
  EXPECT_NE(reason.back(), '.');
  EXPECT_NE(reason.back(), '\n');
  EXPECT_NE(reason, system_message(ERROR_SHARING_VIOLATION));
}

}  // namespace
}  // namespace quorveld
