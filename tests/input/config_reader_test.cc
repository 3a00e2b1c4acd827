#include "input/config_reader.h"

#include <gtest/gtest.h>

#include "support/config_file.h"
#include "testing/memory_file_system.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only

// All that one reading gave. `sources` stays as constructed unless the reading was asked for it.
struct ReadConfig {
  Config config;
  Status status;
  ConfigSources sources;
};

enum class Sources { kNotAsked, kAsked };

// `fail_at` is the byte offset at which reads of the file begin to fail; npos means that none do.
// The result is handed back whatever the status, so a test has to check the status itself.
ReadConfig read(const std::string& bytes, std::size_t fail_at = std::string::npos,
                Sources sources = Sources::kNotAsked) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", bytes);
  if (fail_at != std::string::npos) {
    files.fail_reads_at("QUORVELD.CFG", fail_at);
  }
  std::unique_ptr<InputFile> file;
  // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot stand in a function
  // that returns one.
  EXPECT_TRUE(files.open_config("QUORVELD.CFG", &file).ok());
  TextReader reader(*file);
  ReadConfig result;
  // A null pointer is how read_config is told that the sources are not wanted.
  result.status =
      read_config(reader, &result.config, sources == Sources::kAsked ? &result.sources : nullptr);
  return result;
}

ReadConfig read_with_sources(const std::string& bytes) {
  return read(bytes, std::string::npos, Sources::kAsked);
}

// The 44 value lines with no comments at all.
std::string bare(std::map<int, std::string> values = {}) {
  std::string text;
  for (int line = 0; line < kConfigValueCount; ++line) {
    // With no comment lines, value n stands on line n + 1, which the tests below use to reckon
    // lines. The count comes first because [] would add an empty value for a missing key.
    text += (values.count(line) ? values[line] : default_value(line)) + "\r\n";
  }
  return text;
}

TEST(ReadConfig, FillsEveryFieldByPosition) {
  // Six values, the titles and the paths, come before the colours and two texts after them, which
  // leaves 36 of the 44 for the colours: the one at + 35 is the last. What is not set here keeps
  // the default of config_file.
  ReadConfig read_back = read(config_file({{kTitle1Value, "The BBS"},
                                           {kLogPathValue, "C:\\AM\\MAIL.LOG"},
                                           {kRipPathValue, "NONE"},
                                           {kFirstColourValue + 35, "37"},
                                           {kTopTextValue, "\x1b[2J"},
                                           {kBottomTextValue, "Press a key"}}));
  ASSERT_TRUE(read_back.status.ok());
  const Config& config = read_back.config;
  EXPECT_EQ(config.title1, "The BBS");
  EXPECT_EQ(config.title2, "Alexi/Mail");
  EXPECT_EQ(config.log_path, "C:\\AM\\MAIL.LOG");
  EXPECT_EQ(config.ansi_path, "OUT.ANS");
  EXPECT_EQ(config.ascii_path, "OUT.ASC");
  EXPECT_EQ(config.rip_path, "NONE");
  // A pair is two neighbouring values, the attribute and then the code: pair 0 is values 0 and 1.
  EXPECT_EQ(config.colours.pair(0).attribute, 1);
  EXPECT_EQ(config.colours.pair(0).code, 44);
  EXPECT_EQ(config.colours.pair(1).code, 46);
  EXPECT_EQ(config.colours.values[35], 37);
  EXPECT_EQ(config.top_text, "\x1b[2J");
  EXPECT_EQ(config.bottom_text, "Press a key");
}

TEST(ReadConfig, ValuesAreTakenAsTheyStand) {
  struct Case {
    const char* name;
    int line;
    std::string value;
    std::string title1;
    std::int16_t colour;  // value 0 of the colour table
  };
  const std::string t57(57, 't');
  // Titles are cut at 57 characters and otherwise left alone. Colours are read as a leading
  // number: blanks before it are skipped, it ends at the first character that is no digit, and no
  // digits give 0. The low 16 bits are kept, so 70000 becomes 70000 - 65536 = 4464. Each case sets
  // one value and expects the default for the other.
  const Case cases[] = {
      {"title of 57 kept whole", kTitle1Value, t57, t57, 1},
      {"title of 60 cut to 57", kTitle1Value, t57 + "xyz", t57, 1},
      {"empty title", kTitle1Value, "", "", 1},
      {"title blanks kept", kTitle1Value, "  A B  ", "  A B  ", 1},
      {"a % is only a character", kTitle1Value, "100% %s%d", "100% %s%d", 1},
      {"colour after a blank", kFirstColourValue, " 44", "Mail Report", 44},
      {"colour digit then letter", kFirstColourValue, "1a", "Mail Report", 1},
      {"colour of letters", kFirstColourValue, "bright", "Mail Report", 0},
      {"colour keeps its low 16 bits", kFirstColourValue, "70000", "Mail Report", 4464},
      {"negative colour", kFirstColourValue, "-3", "Mail Report", -3},
      {"empty colour", kFirstColourValue, "", "Mail Report", 0},
  };
  for (const Case& c : cases) {
    ReadConfig read_back = read(config_file({{c.line, c.value}}));
    EXPECT_EQ(read_back.config.title1, c.title1) << c.name;
    EXPECT_EQ(read_back.config.colours.values[0], c.colour) << c.name;
  }
}

TEST(ReadConfig, CommentsStandAnywhereAndOnlyAtTheFirstCharacter) {
  std::string text = bare();
  // A comment between two colour values, and one before everything.
  std::size_t seventh = 0;
  // Ends at the start of the eighth line. Seven lines are the six titles and paths and colour 0,
  // so the comment lands between colours 0 and 1.
  for (int line = 0; line < 7; ++line) {
    seventh = text.find('\n', seventh) + 1;
  }
  text.insert(seventh, ";between the colours\r\n");
  // This comment ends in a bare line feed, the rest of the file in "\r\n"; both end a line.
  ReadConfig read_back = read(";first\n" + text);
  EXPECT_EQ(read_back.config.colours.values[1], 44);
  EXPECT_EQ(read_back.config.bottom_text, "NONE");

  // A blank before ";" makes a value line, which shifts everything after it.
  read_back = read(" ;not a comment\r\n" + bare());
  // The line becomes the first title and the default first title moves down to the second.
  EXPECT_EQ(read_back.config.title1, " ;not a comment");
  EXPECT_EQ(read_back.config.title2, "Mail Report");
}

TEST(ReadConfig, AnEmptyLineIsAValue) {
  // Were the empty line skipped, the log path would be "OUT.ANS" and the ANSI path the value after
  // that.
  ReadConfig read_back = read(bare({{kLogPathValue, ""}}));
  EXPECT_EQ(read_back.config.log_path, "");
  EXPECT_EQ(read_back.config.ansi_path, "OUT.ANS");
}

TEST(ReadConfig, LongLinesFillOnePositionPer256Characters) {
  // A log path of exactly 256 characters: its line feed alone becomes the
  // ANSI path, and everything after moves down one place.
  const std::string path(256, 'p');
  ReadConfig read_back = read(bare({{kLogPathValue, path}}));
  EXPECT_EQ(read_back.config.log_path, path);
  EXPECT_EQ(read_back.config.ansi_path, "");
  EXPECT_EQ(read_back.config.ascii_path, "OUT.ANS");

  // The line is split at 256 characters before the title is cut to 57, so the second title begins
  // with character 257 and not with character 58.
  read_back = read(bare({{kTitle1Value, std::string(256, 'a') + "rest"}}));
  EXPECT_EQ(read_back.config.title1, std::string(57, 'a'));
  EXPECT_EQ(read_back.config.title2, "rest");
}

TEST(ReadConfig, StopsAfterThe44thValue) {
  // Reads fail three bytes into "extra", so a good status shows that no read got that far.
  ReadConfig read_back = read(bare() + "extra\r\n" + std::string(1000, 'x'), bare().size() + 3);
  EXPECT_TRUE(read_back.status.ok()) << "the reader must not have read past the 44th line";
  EXPECT_EQ(read_back.config.bottom_text, "NONE");
}

TEST(ReadConfig, AShortFileLeavesTheRestEmpty) {
  // Running out of lines is no error: texts not reached stay empty and colours stay 0.
  ReadConfig read_back = read("Only a title\r\nSecond\r\nMAIL.LOG\r\n");
  ASSERT_TRUE(read_back.status.ok());
  EXPECT_EQ(read_back.config.log_path, "MAIL.LOG");
  EXPECT_EQ(read_back.config.ansi_path, "");
  EXPECT_EQ(read_back.config.colours.values[0], 0);
  EXPECT_EQ(read_back.config.top_text, "");
}

TEST(ReadConfig, TellsWhereEachValueStood) {
  // Line 1 a comment, line 2 a title of 300 characters (pieces 1 and 2),
  // line 3 a comment of 260 whose rest is a value, then the remaining 41.
  std::string text = ";c\r\n" + std::string(300, 't') + "\r\n;" + std::string(259, 'c') + "\n";
  std::string rest = bare();
  // Drops the two titles and the log path, which the long lines above already supply: 3 + 41 = 44
  // values.
  for (int skip = 0; skip < 3; ++skip) {
    rest.erase(0, rest.find('\n') + 1);
  }
  ReadConfig read_back = read_with_sources(text + rest + "extra\r\n");
  ASSERT_TRUE(read_back.status.ok());
  const ConfigSources& sources = read_back.sources;
  // The "extra" line comes after the last value and is not counted.
  EXPECT_EQ(sources.taken, kConfigValueCount);
  struct Expected {
    int value;
    int line;
    int piece;
    std::string as_read;
  };
  // The first title is given as read, 256 characters long, although the config keeps 57 of them.
  // The comment of 260 characters uses up one piece, and its last four, which no longer begin with
  // ";", are taken as the log path. From there on value n is on line n + 1 again.
  const Expected expected[] = {
      {kTitle1Value, 2, 1, std::string(256, 't')}, {kTitle2Value, 2, 2, std::string(44, 't')},
      {kLogPathValue, 3, 2, std::string(4, 'c')},  {kAnsiPathValue, 4, 1, "OUT.ANS"},
      {kBottomTextValue, 44, 1, "NONE"},
  };
  for (const Expected& e : expected) {
    const ValueSource& source = sources.values[static_cast<std::size_t>(e.value)];
    EXPECT_EQ(source.line, e.line) << "value " << e.value;
    EXPECT_EQ(source.piece, e.piece) << "value " << e.value;
    EXPECT_EQ(source.as_read, e.as_read) << "value " << e.value;
  }
  const Config& config = read_back.config;
  EXPECT_EQ(config.title1, std::string(57, 't'));

  // Asking for the sources changes nothing that is read.
  Config without = read(text + rest + "extra\r\n").config;
  EXPECT_EQ(without.title2, config.title2);
  EXPECT_EQ(without.log_path, config.log_path);
  EXPECT_EQ(without.colours.values, config.colours.values);
  EXPECT_EQ(without.bottom_text, config.bottom_text);
}

// The table of this version with one more value appended, as a later
// version appends its values.
std::vector<ConfigPosition> table_with_one_more() {
  std::vector<ConfigPosition> table(kConfigPositions.begin(), kConfigPositions.end());
  table.push_back(text_position(kConfigValueCount, ValueKind::kPath, "a template the test adds",
                                nullptr, "NONE"));
  return table;
}

ConfigSources read_values_of(const std::string& bytes, ConfigTable table) {
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", bytes);
  std::unique_ptr<InputFile> file;
  EXPECT_TRUE(files.open_config("QUORVELD.CFG", &file).ok());
  TextReader reader(*file);
  ConfigSources sources;
  EXPECT_TRUE(read_values(reader, table, &sources).ok());
  return sources;
}

// A value appended to the table leaves every value before it where it was,
// and a file that ends before it (every file written for this version)
// gives it its default; a file that ends earlier still leaves the required
// values it lacks empty.
TEST(ReadConfig, AValueAppendedToTheTableShiftsNothingAndTakesItsDefault) {
  const std::vector<ConfigPosition> longer = table_with_one_more();
  const std::size_t added = kConfigPositions.size();
  const std::string file = config_file();
  // config_file() has a comment line before each value: value k on line 2k + 3.
  const int after_the_last = 2 * kConfigValueCount + 2;
  struct Case {
    const char* name;
    std::string bytes;
    int taken;  // with the longer table
    int line;   // where the added value stands, 0 where the file ends before it
    std::string as_read;
  };
  const Case cases[] = {
      {"the values of this version", file, kConfigValueCount, 0, "NONE"},
      {"the added value given", file + "T.ANS\r\n", kConfigValueCount + 1, after_the_last, "T.ANS"},
      {"the added value empty", file + "\r\n", kConfigValueCount + 1, after_the_last, ""},
      {"a file four values short", file.substr(0, file.find("; value line 40")), 40, 0, "NONE"},
  };
  for (const Case& c : cases) {
    ConfigSources now = read_values_of(c.bytes, kConfigPositions);
    ConfigSources later = read_values_of(c.bytes, longer);
    EXPECT_EQ(now.taken, std::min(c.taken, kConfigValueCount)) << c.name;
    EXPECT_EQ(later.taken, c.taken) << c.name;
    for (std::size_t k = 0; k < added; ++k) {
      EXPECT_EQ(later.values[k].line, now.values[k].line) << c.name << ", value " << k;
      EXPECT_EQ(later.values[k].as_read, now.values[k].as_read) << c.name << ", value " << k;
      if (static_cast<int>(k) >= c.taken) {
        EXPECT_EQ(later.values[k].as_read, kConfigPositions[k].default_value)
            << c.name << ", value " << k << ": its default (a required value's is empty)";
      }
    }
    EXPECT_EQ(later.values[added].line, c.line) << c.name;
    EXPECT_EQ(later.values[added].as_read, c.as_read) << c.name;
  }
}

TEST(ReadConfig, AShortFileTellsHowManyValuesItHeld) {
  ReadConfig read_back = read_with_sources("A\r\n;x\r\nB");
  ASSERT_TRUE(read_back.status.ok());
  EXPECT_EQ(read_back.sources.taken, 2);
  EXPECT_EQ(read_back.sources.values[1].line, 3);
  EXPECT_EQ(read_back.sources.values[1].as_read, "B");
}

// A UTF-8 byte-order mark at the start is no part of the first line, even
// where the file comes a byte at a time; anywhere else, or cut short, it is
// bytes of a value like any other.
TEST(ReadConfig, SkipsAByteOrderMarkAtTheStart) {
  const std::string mark(kByteOrderMark);
  struct Case {
    const char* name;
    std::string bytes;
    std::string title1;
    std::string title2;
  };
  const Case cases[] = {
      {"before a comment", mark + ";c\r\n" + bare(), "Mail Report", "Alexi/Mail"},
      {"before the first value", mark + bare(), "Mail Report", "Alexi/Mail"},
      // The line's pieces are counted without it: 256 characters, then the
      // line feed alone.
      {"before a line of 256 characters", mark + std::string(256, 't') + "\r\n" + bare(),
       std::string(57, 't'), ""},
      {"on the second line", "A\r\n" + mark + "B\r\n", "A", mark + "B"},
      {"cut short", "\xEF\xBBX\r\n", "\xEF\xBBX", ""},
      {"two of them", mark + mark + "A\r\n", mark + "A", ""},
  };
  for (std::size_t limit : {std::size_t{0}, std::size_t{1}}) {
    for (const Case& c : cases) {
      MemoryFileSystem files;
      files.add_file("QUORVELD.CFG", c.bytes);
      if (limit > 0) {
        files.limit_reads_to(limit);
      }
      std::unique_ptr<InputFile> file;
      ASSERT_TRUE(files.open_config("QUORVELD.CFG", &file).ok());
      WithoutByteOrderMark text(*file);
      TextReader reader(text);
      Config config;
      ASSERT_TRUE(read_config(reader, &config).ok()) << c.name;
      EXPECT_EQ(config.title1, c.title1) << c.name << ", reads of " << limit;
      EXPECT_EQ(config.title2, c.title2) << c.name << ", reads of " << limit;
    }
  }
  // A read that fails while the first bytes are looked at fails the reading.
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", mark + bare());
  files.fail_reads_at("QUORVELD.CFG", 2);
  std::unique_ptr<InputFile> file;
  ASSERT_TRUE(files.open_config("QUORVELD.CFG", &file).ok());
  WithoutByteOrderMark text(*file);
  TextReader reader(text);
  Config config;
  EXPECT_FALSE(read_config(reader, &config).ok());
}

TEST(ReadConfig, ReportsAReadError) {
  // The failure comes within the 44 lines, so unlike a file that merely ends early it must show in
  // the status.
  EXPECT_FALSE(read(bare(), 100).status.ok());
}

}  // namespace
}  // namespace quorveld
