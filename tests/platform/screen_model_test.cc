/*
 * Checks the in-memory screen by moving its cursor, writing text and then comparing rows, colours
 * and cursor position. Columns and rows count from 1, up to 80 and 25, while offsets into a row's
 * text count from 0. Writing advances the cursor, wraps at the end of a row and scrolls at the end
 * of the last one.
 */
#include "platform/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace quorveld {
namespace {

std::string row(const ScreenModel& screen, int number) {
  return std::string(screen.row_text(number));
}

// Rows come back at full width, so expected text needs its trailing blanks. Text longer than a row
// would be cut.
std::string padded(std::string text) {
  text.resize(Console::kColumns, ' ');
  return text;
}

TEST(ScreenModel, WritesAtTheCursorInTheCurrentColour) {
  ScreenModel screen;
  screen.move_to(29, 1);
  screen.set_colour(12);
  screen.write("Zentrik");
  EXPECT_EQ(row(screen, 1), padded(std::string(28, ' ') + "Zentrik"));
  EXPECT_EQ(screen.colour_at(29, 1), 12);
  EXPECT_EQ(screen.colour_at(28, 1), ScreenModel::kDefaultColour);
  EXPECT_EQ(screen.cursor_column(), 36);
  EXPECT_EQ(screen.cursor_row(), 1);
}

TEST(ScreenModel, IgnoresMovesOutsideTheScreen) {
  struct Case {
    int column;
    int row;
  };
  // Each bad move starts from (7, 8) on a new screen. One bad coordinate voids the whole move:
  // (81, 5) must not change the row to 5 or stop at column 80.
  for (Case outside : {Case{0, 5}, Case{81, 5}, Case{5, 0}, Case{5, 26}, Case{-3, -3}}) {
    ScreenModel screen;
    screen.move_to(7, 8);
    screen.move_to(outside.column, outside.row);
    EXPECT_EQ(screen.cursor_column(), 7) << outside.column << "," << outside.row;
    EXPECT_EQ(screen.cursor_row(), 8) << outside.column << "," << outside.row;
  }
}

TEST(ScreenModel, ContinuesOnTheNextRowWhenARowIsFull) {
  ScreenModel screen;
  screen.move_to(78, 3);
  // 'abc' fills columns 78 to 80 of row 3, and 'de' goes on in row 4, leaving the cursor at column
  // 3.
  screen.write("abcde");
  EXPECT_EQ(row(screen, 3).substr(77), "abc");
  EXPECT_EQ(row(screen, 4), padded("de"));
  EXPECT_EQ(screen.cursor_column(), 3);
  EXPECT_EQ(screen.cursor_row(), 4);
}

TEST(ScreenModel, ScrollsUpWhenTheLastRowIsFull) {
  ScreenModel screen;
  screen.move_to(1, 1);
  screen.write("first row");
  screen.move_to(1, 2);
  screen.write("second row");
  screen.move_to(80, 25);
  // 'X' takes the last cell and 'Y' needs a row below it, so everything moves up by one: the first
  // row is lost, 'X' ends up in row 24 and 'Y' starts row 25.
  screen.write("XY");
  EXPECT_EQ(row(screen, 1), padded("second row"));
  EXPECT_EQ(row(screen, 24).back(), 'X');
  EXPECT_EQ(row(screen, 25), padded("Y"));
  EXPECT_EQ(screen.cursor_row(), 25);
}

TEST(ScreenModel, BellTakesNoCell) {
  ScreenModel screen;
  screen.move_to(2, 8);
  screen.write("\aError\a");
  EXPECT_EQ(row(screen, 8), padded(" Error"));
  EXPECT_EQ(screen.bells(), 2);
}

TEST(ScreenModel, ClearsToTheEndOfTheRowOnly) {
  ScreenModel screen;
  screen.move_to(1, 9);
  screen.write("Reading the log");
  screen.move_to(1, 10);
  screen.write("next row");
  screen.move_to(8, 9);
  screen.clear_to_end_of_row();
  EXPECT_EQ(row(screen, 9), padded("Reading"));
  EXPECT_EQ(row(screen, 10), padded("next row"));
  EXPECT_EQ(screen.cursor_column(), 8);
}

TEST(ScreenModel, ClearBlanksEverythingAndHomesTheCursor) {
  ScreenModel screen;
  screen.move_to(40, 12);
  screen.write("text");
  screen.clear();
  EXPECT_EQ(screen.last_used_row(), 0);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.cursor_row(), 1);
}

TEST(ScreenModel, PlainTextStopsAtTheLastUsedRowWithoutTrailingBlanks) {
  ScreenModel screen;
  screen.move_to(3, 2);
  screen.write("two  ");
  screen.move_to(1, 4);
  screen.write("\afour\a");
  // Unused rows above the last used one stay as empty lines, here rows 1 and 3, and the bells
  // leave no trace.
  EXPECT_EQ(screen.plain_text(), "\n  two\n\nfour\n");
  EXPECT_EQ(ScreenModel().plain_text(), "");
}

}  // namespace
}  // namespace quorveld
