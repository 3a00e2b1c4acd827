/*
 * Drives a ScreenModel through short painting scripts and compares its cells, cursor, colours and
 * bell count with what a text console would hold. A script is a list of Step values which paint()
 * replays in order, because each step builds on the cursor and colour the one before it left.
 * Later tests set write_number against write on a twin model, read the plain-text view, and check
 * that PlainConsole sends that view when it is finished. Rows and columns count from 1.
 */
#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/plain_console.h"

namespace quorveld {
namespace {

std::string row(const ScreenModel& screen, int number) {
  return std::string(screen.row_text(number));
}

// resize cuts as well as pads, so an expected text must not be longer than a row or its end is
// lost unnoticed.
std::string padded(std::string text) {
  text.resize(Console::kColumns, ' ');
  return text;
}

// One painting step: a move, a colour, a write or a clear.
struct Step {
  // No default here: every step has to name its kind, while the members below matter only to the
  // kinds that read them.
  enum Kind { kMove, kColour, kWrite, kClearRow, kClear } kind;
  int column = 0;
  int row = 0;
  std::string text;
};

Step move(int column, int row) {
  return {Step::kMove, column, row, ""};
}
// A colour step has no position, so the value travels in the column member and paint() takes it
// from there.
Step colour(int value) {
  return {Step::kColour, value, 0, ""};
}
Step write(std::string text) {
  return {Step::kWrite, 0, 0, std::move(text)};
}
Step clear_row() {
  return {Step::kClearRow, 0, 0, ""};
}
Step clear() {
  return {Step::kClear, 0, 0, ""};
}

void paint(ScreenModel& screen, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kMove:
        screen.move_to(step.column, step.row);
        break;
      case Step::kColour:
        screen.set_colour(step.column);
        break;
      case Step::kWrite:
        screen.write(step.text);
        break;
      case Step::kClearRow:
        screen.clear_to_end_of_row();
        break;
      case Step::kClear:
        screen.clear();
        break;
    }
  }
}

// A cell's colour after the painting.
struct CellColour {
  // Three ints in the order column, row, colour: the compiler will not notice two of them swapped.
  int column;
  int row;
  int colour;
};

TEST(ScreenModel, PaintsAsATextConsoleDoes) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::map<int, std::string> rows;  // row number to its text, before padding
    int cursor_column;
    int cursor_row;
    std::vector<CellColour> colours = {};
    // Compared in every case, so a case that leaves it at 0 also asserts that no bell rang.
    int bells = 0;
    int last_used_row = -1;  // checked where not -1
  };
  // The cursor follows from the text's length: "Zentrik" is 7 characters from column 29, so it
  // ends at 36. "abcde" from column 78 fills 78 to 80 and puts "de" on row 4, ending at column 3.
  // In the scrolling case X takes the last cell of row 25, the rows move up by one, and Y opens
  // the new last row.
  const Case cases[] = {
      {"writes at the cursor in the current colour",
       {move(29, 1), colour(12), write("Zentrik")},
       {{1, std::string(28, ' ') + "Zentrik"}},
       36,
       1,
       {{29, 1, 12}, {28, 1, ScreenModel::kDefaultColour}}},
      {"continues on the next row when a row is full",
       {move(78, 3), write("abcde")},
       {{3, std::string(77, ' ') + "abc"}, {4, "de"}},
       3,
       4},
      {"scrolls up when the last row is full",
       {move(1, 1), write("first row"), move(1, 2), write("second row"), move(80, 25), write("XY")},
       {{1, "second row"}, {24, std::string(79, ' ') + "X"}, {25, "Y"}},
       2,
       25},
      {"a bell takes no cell", {move(2, 8), write("\aError\a")}, {{8, " Error"}}, 7, 8, {}, 2},
      {"clears to the end of the row only",
       {move(1, 9), write("Reading the log"), move(1, 10), write("next row"), move(8, 9),
        clear_row()},
       {{9, "Reading"}, {10, "next row"}},
       8,
       9},
      {"clear blanks everything and homes the cursor",
       {move(40, 12), write("text"), clear()},
       {},
       1,
       1,
       {},
       0,
       0},
  };
  for (const Case& c : cases) {
    ScreenModel screen;
    paint(screen, c.steps);
    // Goes through all rows, not just the listed ones: a row missing from the map must be blank,
    // which catches text painted in the wrong place.
    for (int number = 1; number <= Console::kRows; ++number) {
      auto expected = c.rows.find(number);
      EXPECT_EQ(row(screen, number), padded(expected == c.rows.end() ? "" : expected->second))
          << c.name << ", row " << number;
    }
    EXPECT_EQ(screen.cursor_column(), c.cursor_column) << c.name;
    EXPECT_EQ(screen.cursor_row(), c.cursor_row) << c.name;
    for (const CellColour& cell : c.colours) {
      EXPECT_EQ(screen.colour_at(cell.column, cell.row), cell.colour)
          << c.name << ", column " << cell.column;
    }
    EXPECT_EQ(screen.bells(), c.bells) << c.name;
    if (c.last_used_row != -1) {
      EXPECT_EQ(screen.last_used_row(), c.last_used_row) << c.name;
    }
  }
}

TEST(ScreenModel, IgnoresMovesOutsideTheScreen) {
  struct Case {
    int column;
    int row;
  };
  // Each pair but the last breaks one limit and keeps the other coordinate valid, so a model that
  // took over the valid half would fail too.
  for (Case outside : {Case{0, 5}, Case{81, 5}, Case{5, 0}, Case{5, 26}, Case{-3, -3}}) {
    ScreenModel screen;
    screen.move_to(7, 8);
    screen.move_to(outside.column, outside.row);
    EXPECT_EQ(screen.cursor_column(), 7) << outside.column << "," << outside.row;
    EXPECT_EQ(screen.cursor_row(), 8) << outside.column << "," << outside.row;
  }
}

// write_number counts on in place; the cells must end up exactly as if the
// number had been written out as text every time.
TEST(ScreenModel, WriteNumberLeavesTheCellsOfAWrittenOutNumber) {
  ScreenModel counted;
  ScreenModel written;
  auto both = [&](auto&& operation) {
    operation(counted);
    operation(written);
  };
  auto number_at = [&](int column, int row, std::int64_t value) {
    counted.move_to(column, row);
    counted.write_number(value);
    written.move_to(column, row);
    written.write(std::to_string(value));
  };
  // ASSERT_EQ leaves only this lambda, so after a mismatch the test still goes on with its next
  // step.
  auto same = [&](const std::string& step) {
    for (int row = 1; row <= Console::kRows; ++row) {
      ASSERT_EQ(counted.row_text(row), written.row_text(row)) << step << ", row " << row;
      for (int column = 1; column <= Console::kColumns; ++column) {
        ASSERT_EQ(counted.colour_at(column, row), written.colour_at(column, row)) << step;
      }
    }
    ASSERT_EQ(counted.cursor_column(), written.cursor_column()) << step;
    ASSERT_EQ(counted.cursor_row(), written.cursor_row()) << step;
  };
  // Passing 10, 100 and 1000 makes the number a digit longer each time; at the end it fills
  // columns 53 to 56.
  for (std::int64_t value = 1; value <= 1205; ++value) {
    number_at(53, 9, value);
    same("line " + std::to_string(value));
    // From 301 on, the unchanged 3 and 0 must take the new colour too, not just the last digit.
    if (value == 300) {
      both([](ScreenModel& s) { s.set_colour(12); });
    }
    // Column 55 holds the last digit of 500, so 501 finds an X where it would count on.
    if (value == 500) {
      both([](ScreenModel& s) {
        s.move_to(55, 9);
        s.write("X");
      });
    }
    // Blanks all of 700, so 701 must bring back its first two digits as well.
    if (value == 700) {
      both([](ScreenModel& s) {
        s.move_to(53, 9);
        s.clear_to_end_of_row();
      });
    }
  }
  number_at(53, 9, 7);  // not one more: written anew
  same("a smaller number");
  // Nothing clears old digits: 7 left "7205" on the row, -1 makes it "-105" and 0 makes it "0105",
  // so the minus sign must go.
  number_at(53, 9, -1);
  number_at(53, 9, 0);
  same("through zero");
  number_at(78, 25, 99);  // runs over the last row and scrolls
  number_at(78, 25, 100);
  same("at the bottom right");
}

TEST(ScreenModel, PlainTextStopsAtTheLastUsedRowWithoutTrailingBlanks) {
  ScreenModel screen;
  screen.move_to(3, 2);
  screen.write("two  ");
  screen.move_to(1, 4);
  screen.write("\afour\a");
  // Rows 1 and 3 are empty but keep their line ends because text follows them; the blanks after
  // "two" go, those before it stay.
  EXPECT_EQ(screen.plain_text(), "\n  two\n\nfour\n");
  EXPECT_EQ(ScreenModel().plain_text(), "");
}

// The cells keep what was written; what a plain view shows never holds a
// byte a terminal or a printer would take as a command.
// C1 bytes (0x80 to 0x9F) are each system's own: see the program tests.
TEST(ScreenModel, PlainTextShowsControlBytesAsQuestionMarks) {
  ScreenModel screen;
  screen.write("a\x01\x1b[2J\x7f\xa0\xdb\xff~");
  // Each replaced byte gives one question mark, so the columns stay in line, and "[2J" without its
  // escape byte is mere text.
  EXPECT_EQ(screen.plain_text(), "a??[2J?\xa0\xdb\xff~\n");
  EXPECT_EQ(screen.glyph(2, 1), '\x01');
}

TEST(PlainConsole, SendsThePlainTextOnceAtTheEnd) {
  std::string sent;
  int sends = 0;
  PlainConsole console([&](std::string_view bytes) {
    sent.append(bytes);
    ++sends;
  });
  console.clear();
  console.move_to(1, 8);
  console.write("\aError \x1b\a");
  console.move_to(1, 9);
  console.write_number(42);
  console.flush();
  // Checked before finish(), since the count at the end would not tell which call did the sending.
  EXPECT_EQ(sends, 0);
  console.finish();
  EXPECT_EQ(sent, "\n\n\n\n\n\n\nError ?\n42\n");
  EXPECT_EQ(sends, 1);
}

}  // namespace
}  // namespace quorveld
