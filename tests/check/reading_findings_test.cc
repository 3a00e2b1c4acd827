// How the check reads a value's bytes as a Windows editor or a file name
// would: the code-page warning's limits, and the spaces around a path on
// each kind of system.
#include "check/reading_findings.h"

#include <gtest/gtest.h>

namespace quorveld {
namespace {

// Only letters that code page 1252 reads inside words give the warning:
// code-page-437 text, box characters and UTF-8 do not.
TEST(ReadingFindings, WarnsOfCodePage1252LettersOnly) {
  struct Case {
    const char* text;
    bool warned;
  };
  const Case cases[] = {
      {"Caf\xE9 Z\xFCrich", true},        // Cafe, Zurich saved by Notepad
      {"\xC9t\xE9", true},                // Ete: letters at both ends of a word
      {"Caf\x82 Z\x81rich", false},       // the same in code page 437
      {"\xCD\xCD Mail \xCD\xCD", false},  // a frame of box characters
      {"\xB0\xB1\xB2 Mail", false},       // shades before a word
      {"Caf\xC3\xA9", false},             // UTF-8, which has its own finding
      {"R\x82sum\x82 \xE9t\xE9", false},  // a letter only 437 has: the text is in 437
      {"Mail Report", false},
      // Code page 1252's quotes and dashes, which 437 reads as letters, by
      // where they stand.
      {"The \x93Rusty Modem\x94 BBS", true},  // paired double quotes
      {"The \x91Modem\x92 BBS", true},        // paired single quotes
      {"The Sysop\x92s BBS", true},            // an apostrophe
      {"Mail \x96 Report", true},              // a dash between blanks
      {"Nodes 1\x96" "3", true},               // a dash between digits
      {"H\x93tel \x94" "d", false},           // code page 437 letters inside words
      {"\x93ter", false},                      // an opening quote nothing closes
      {"The Rusty\xA0Modem", true},             // a no-break space between words
      {"Ol\xA0 amigo", false},                  // code page 437's a with an accent
      {"\xA9 2027 Rusty Modem", true},          // a copyright sign
      {"Rusty Modem\x99 BBS", true},            // a trade mark sign
      {"Calls cost \xA3" "1", true},            // a pound sign by a price
      {"Mail \x95 Files", true},                // a bullet between blanks
  };
  for (const Case& c : cases) {
    FindingList found;
    judge_code_page(found, 0, 1, c.text, "title");
    EXPECT_EQ(found.take().size(), c.warned ? 1u : 0u) << c.text;
  }
}

TEST(ReadingFindings, SpacesAroundAPathAsEachSystemTakesThem) {
  struct Case {
    const char* path;
    const char* keeping;   // a system whose names keep trailing spaces
    const char* dropping;  // Windows
  };
  const Case cases[] = {
      {"OUT.ANS", "", ""},
      {" OUT.ANS", "the path has spaces before it, which are part of the name",
       "the path has spaces before it, which are part of the name"},
      {"OUT.ANS ", "the path has spaces after it, which are part of the name",
       "the path has spaces after it, which Windows drops from the name"},
      {" OUT.ANS ", "the path has spaces around it, which are part of the name",
       "the path has spaces around it: those before it are part of the name, and Windows drops "
       "those after it"},
      // A tab is no character of a Windows name, which Windows would drop.
      {"OUT.ANS\t", "the path has a tab after it, which is part of the name",
       "the path has a tab after it, which is part of the name"},
      {" OUT.ANS\t", "the path has spaces before it and a tab after it, which are part of the name",
       "the path has spaces before it and a tab after it, which are part of the name"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spaces_around_path(c.path, true), c.keeping) << c.path;
    EXPECT_EQ(spaces_around_path(c.path, false), c.dropping) << c.path;
  }
}

}  // namespace
}  // namespace quorveld
