#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <string>

#include "console/plain_console.h"

namespace quorveld {
namespace {

std::string row(const ScreenModel& screen, int number) {
  return std::string(screen.row_text(number));
}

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
  for (std::int64_t value = 1; value <= 1205; ++value) {
    number_at(53, 9, value);
    same("line " + std::to_string(value));
    if (value == 300) {
      both([](ScreenModel& s) { s.set_colour(12); });
    }
    if (value == 500) {
      both([](ScreenModel& s) {
        s.move_to(55, 9);
        s.write("X");
      });
    }
    if (value == 700) {
      both([](ScreenModel& s) {
        s.move_to(53, 9);
        s.clear_to_end_of_row();
      });
    }
  }
  number_at(53, 9, 7);  // not one more: written anew
  same("a smaller number");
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
  EXPECT_EQ(screen.plain_text(), "\n  two\n\nfour\n");
  EXPECT_EQ(ScreenModel().plain_text(), "");
}

// The cells keep what was written; what a plain view shows never holds a
// byte a terminal or a printer would take as a command.
TEST(ScreenModel, PlainTextShowsControlBytesAsQuestionMarks) {
  ScreenModel screen;
  screen.write("a\x01\x1b[2J\x7f\x80\x9b\x9f\xa0\xdb\xff~");
  EXPECT_EQ(screen.plain_text(), "a??[2J????\xa0\xdb\xff~\n");
  EXPECT_EQ(screen.glyph(2, 1), '\x01');
  EXPECT_EQ(screen.glyph(8, 1), '\x80');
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
  EXPECT_EQ(sends, 0);
  console.finish();
  EXPECT_EQ(sent, "\n\n\n\n\n\n\nError ?\n42\n");
  EXPECT_EQ(sends, 1);
}

}  // namespace
}  // namespace quorveld
