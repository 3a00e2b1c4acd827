#include "platform/terminal_console.h"

#include <gtest/gtest.h>

#include <string>

namespace quorveld {
namespace {

// A terminal that records what it was sent, and a clock the test moves.
struct FakeTerminal {
  std::string received;
  std::int64_t now = 1000;
  int sends = 0;

  TerminalConsole make(bool colour = true) {
    return TerminalConsole(
        [this](std::string_view bytes) {
          received.append(bytes);
          ++sends;
        },
        [this] { return now; }, colour);
  }
};

TEST(TerminalConsole, MirrorsEachOperationWithVt100Sequences) {
  FakeTerminal terminal;
  TerminalConsole console = terminal.make();
  console.clear();
  console.set_colour(12);
  console.move_to(29, 1);
  console.write("Hi");
  console.set_colour(9);
  console.move_to(5, 8);
  console.write("\aX");
  EXPECT_EQ(terminal.received,
            "\x1b[0m\x1b[H\x1b[2J\x1b[1;1H"
            "\x1b[1;29H\x1b[0;91mHi\x1b[1;31H"
            "\x1b[8;5H\x1b[0;94mX\a\x1b[8;6H");
}

TEST(TerminalConsole, WithoutColourSendsNoColourSequences) {
  FakeTerminal terminal;
  TerminalConsole console = terminal.make(false);
  console.clear();
  console.set_colour(12);
  console.move_to(1, 1);
  console.write("Hi");
  console.finish();
  EXPECT_EQ(terminal.received, "\x1b[H\x1b[2J\x1b[1;1H\x1b[1;1HHi\x1b[1;3H\x1b[1;1H\r\n");
}

TEST(TerminalConsole, RepaintsARepeatedNumberAtMostOncePerInterval) {
  FakeTerminal terminal;
  TerminalConsole console = terminal.make(false);
  for (int line = 1; line <= 1000; ++line) {
    console.move_to(53, 9);
    console.write(std::to_string(line));
    if (line % 100 == 0) {
      terminal.now += 10;  // 1000 lines in 100 ms
    }
  }
  EXPECT_LE(terminal.sends, 5);
  // The model saw every number; the terminal shows the last one once the run
  // moves on.
  EXPECT_EQ(console.row_text(9).substr(52, 4), "1000");
  console.move_to(1, 9);
  console.write("Done");
  EXPECT_TRUE(terminal.received.ends_with("\x1b[9;1HDone" + std::string(48, ' ') + "1000\x1b[9;5H"))
      << terminal.received;
}

TEST(TerminalConsole, HoldsBackDigitsWrittenOverTheNumberToo) {
  FakeTerminal terminal;
  TerminalConsole console = terminal.make(false);
  console.move_to(53, 9);
  console.write("99");
  int sends = terminal.sends;
  // 99 -> 100 -> 101: the whole number, then only its last digit.
  console.move_to(53, 9);
  console.write("100");
  console.move_to(55, 9);
  console.write("1");
  EXPECT_EQ(terminal.sends, sends);
  EXPECT_EQ(console.row_text(9).substr(52, 4), "101 ");
  // Text elsewhere on the row is not a rewrite and is painted at once.
  console.move_to(1, 9);
  console.write("Writing Out ANSI File");
  EXPECT_EQ(terminal.sends, sends + 1);
}

TEST(TerminalConsole, FinishPaintsWhatIsPendingAndLeavesTheCursorBelow) {
  FakeTerminal terminal;
  TerminalConsole console = terminal.make();
  console.move_to(53, 9);
  console.write("1");
  console.move_to(53, 9);
  console.write("2");  // held back: same place, same instant
  EXPECT_EQ(terminal.received.find('2'), std::string::npos);
  console.move_to(1, 10);
  console.finish();
  EXPECT_NE(terminal.received.find("\x1b[9;53H2"), std::string::npos);
  EXPECT_TRUE(terminal.received.ends_with("\x1b[0m\x1b[9;1H\r\n")) << terminal.received;
}

TEST(TerminalConsole, ShowsControlBytesFromTextsAsQuestionMarks) {
  FakeTerminal terminal;
  TerminalConsole console = terminal.make(false);
  console.move_to(1, 8);
  console.write("a\x1b[2Jb\x7f");
  EXPECT_EQ(terminal.received, "\x1b[8;1Ha?[2Jb?\x1b[8;8H");
  EXPECT_EQ(console.glyph(2, 8), '\x1b');
}

}  // namespace
}  // namespace quorveld
