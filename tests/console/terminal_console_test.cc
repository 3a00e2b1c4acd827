/*
 * Runs a TerminalConsole against a fake terminal and compares the exact bytes sent, along with the
 * bytes kept ready to put the terminal back after an interrupt. The fake's callbacks append to
 * received, replace restore and read now, so a test steers time by changing a field. The cases
 * first cover single operations, then how a number rewritten in place is held back while the clock
 * stands still, and how flush and finish bring it out.
 */
#include "console/terminal_console.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quorveld {
namespace {

// A terminal that records what it was sent, what an interrupt would send to
// put it back, and a clock the test moves.
struct FakeTerminal {
  // Grows through the whole test, so a later expectation has to include the earlier bytes or look
  // only at the end.
  std::string received;
  // Holds the latest bytes alone; empty means there is nothing to put back.
  std::string restore;
  std::int64_t now = 1000;
  int sends = 0;

  // The callbacks capture this, so the FakeTerminal must outlive the console and must not be moved
  // or copied in its place.
  TerminalConsole make(bool colour = true) {
    return TerminalConsole(
        [this](std::string_view bytes) {
          received.append(bytes);
          ++sends;
        },
        [this] { return now; }, [this](std::string_view bytes) { restore = bytes; }, colour);
  }
};

using Steps = std::function<void(TerminalConsole&, FakeTerminal&)>;

struct SentCase {
  const char* name;
  bool colour;
  Steps steps;
  std::string sent;     // everything the terminal received
  std::string restore;  // what an interrupt would send afterwards
};

// Each case runs its steps on a fresh console whose clock stands still.
TEST(TerminalConsole, SendsEachOperationAsVt100Sequences) {
  // Moves and colours send nothing by themselves; they go out with the next write, which ends by
  // placing the cursor: "Hi" from column 29 is followed by a move to 31. A bell is sent after the
  // text it came with, and a colour already in force is not repeated.
  const SentCase cases[] = {
      {"colours and a bell", true,
       [](TerminalConsole& console, FakeTerminal&) {
         console.clear();
         console.set_colour(12);
         console.move_to(29, 1);
         console.write("Hi");
         console.set_colour(9);
         console.move_to(5, 8);
         console.write("\aX");
       },
       "\x1b[0m\x1b[H\x1b[2J\x1b[1;1H"
       "\x1b[1;29H\x1b[0;91mHi\x1b[1;31H"
       "\x1b[8;5H\x1b[0;94mX\a\x1b[8;6H",
       "\x1b[0m\x1b[8;1H\r\n"},
      {"without colour, no colour sequences", false,
       [](TerminalConsole& console, FakeTerminal&) {
         console.clear();
         console.set_colour(12);
         console.move_to(1, 1);
         console.write("Hi");
         console.finish();
       },
       "\x1b[H\x1b[2J\x1b[1;1H\x1b[1;1HHi\x1b[1;3H\x1b[1;1H\r\n", ""},
      {"every PC colour as its ANSI colour", true,
       [](TerminalConsole& console, FakeTerminal&) {
         // No moves are needed: each x starts where the last one ended, so colour 0 stands in
         // column 1 and colour 15 in column 16.
         for (int colour = 0; colour < 16; ++colour) {
           console.set_colour(colour);
           console.write("x");
         }
       },
       [] {
         // PC colours count blue as 1 and red as 4, ANSI the other way round, so 1 gives 34 and 4
         // gives 31. The bright half, from 8 on, keeps that order from 90 up.
         const int ansi[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
         std::string sent;
         for (int colour = 0; colour < 16; ++colour) {
           sent += "\x1b[1;" + std::to_string(colour + 1) + "H\x1b[0;" +
                   std::to_string(ansi[colour]) + "mx\x1b[1;" + std::to_string(colour + 2) + "H";
         }
         return sent;
       }(),
       "\x1b[0m\x1b[1;1H\r\n"},
      {"control bytes of a text as question marks", false,
       [](TerminalConsole& console, FakeTerminal&) {
         console.move_to(1, 8);
         console.write("a\x1b[2Jb\x7f\xa0\xdb\x01");
       },
       "\x1b[8;1Ha?[2Jb?\xa0\xdb?\x1b[8;11H", "\x1b[8;1H\r\n"},
      {"a text after held-back numbers, at once and with them", false,
       [](TerminalConsole& console, FakeTerminal&) {
         // The 1 goes out at once, and 2 and 3 are held back. Writing "Error" then sends the text,
         // the held 3 and a move back behind the text; 2 is never sent.
         for (int line = 1; line <= 3; ++line) {
           console.move_to(7, 9);
           console.write_number(line);
         }
         console.move_to(1, 8);
         console.write("Error");
       },
       "\x1b[9;7H1\x1b[9;8H\x1b[8;1HError\x1b[9;7H3\x1b[8;6H", "\x1b[9;1H\r\n"},
      {"the restore bytes follow the last used row", true,
       [](TerminalConsole& console, FakeTerminal& terminal) {
         console.move_to(1, 3);
         console.write("three");
         EXPECT_EQ(terminal.restore, "\x1b[0m\x1b[3;1H\r\n");
         console.move_to(1, 12);
         console.write("twelve");
       },
       "\x1b[3;1H\x1b[0;37mthree\x1b[3;6H\x1b[12;1Htwelve\x1b[12;7H", "\x1b[0m\x1b[12;1H\r\n"},
  };
  for (const SentCase& c : cases) {
    FakeTerminal terminal;
    // Declared after the terminal and so destroyed before it, while its callbacks still have
    // something to write to.
    TerminalConsole console = terminal.make(c.colour);
    c.steps(console, terminal);
    EXPECT_EQ(terminal.received, c.sent) << c.name;
    EXPECT_EQ(terminal.restore, c.restore) << c.name;
  }
}

TEST(TerminalConsole, RepaintsTheProgressNumberAtMostOncePerInterval) {
  FakeTerminal terminal;
  TerminalConsole console = terminal.make(false);
  for (int line = 1; line <= 1000; ++line) {
    console.move_to(53, 9);
    console.write_number(line);
    if (line % 100 == 0) {
      terminal.now += 10;  // 1000 lines in 100 ms
    }
  }
  // An upper bound leaves the exact interval open, yet is far below the 1000 sends of a repaint
  // for each line.
  EXPECT_LE(terminal.sends, 5);
  // The model saw every number; the terminal shows the last one as soon as
  // the run flushes.
  EXPECT_EQ(console.screen().row_text(9).substr(52, 4), "1000");
  console.flush();
  EXPECT_TRUE(terminal.received.ends_with("1000\x1b[9;57H")) << terminal.received;
}

TEST(TerminalConsole, FlushPaintsTheHeldBackNumberOnce) {
  FakeTerminal terminal;
  TerminalConsole console = terminal.make(false);
  console.move_to(53, 9);
  console.write_number(99);
  console.move_to(53, 9);
  console.write_number(100);  // held back: same cells, same instant
  console.move_to(53, 9);
  console.write_number(101);
  EXPECT_EQ(terminal.received, "\x1b[9;53H99\x1b[9;55H");
  // Of the held numbers only the newest, 101, is painted; 100 never reaches the terminal.
  console.flush();
  EXPECT_EQ(terminal.received, "\x1b[9;53H99\x1b[9;55H\x1b[9;53H101\x1b[9;56H");
  // Counts the calls, since a send of no bytes would leave received unchanged.
  int sends = terminal.sends;
  console.flush();
  EXPECT_EQ(terminal.sends, sends) << "nothing was left to paint";
  // A number somewhere else is another number, painted at once.
  console.move_to(53, 10);
  console.write_number(5);
  EXPECT_TRUE(terminal.received.ends_with("\x1b[10;53H5\x1b[10;54H")) << terminal.received;
}

TEST(TerminalConsole, FinishPaintsWhatIsHeldBackAndPutsTheTerminalBack) {
  FakeTerminal terminal;
  TerminalConsole console = terminal.make();
  console.move_to(53, 9);
  console.write_number(1);
  console.move_to(53, 9);
  console.write_number(2);
  // A bare digit is enough to look for: the sequences so far name row 9, columns 53 and 54 and
  // colour 37, none with a 2 in it.
  EXPECT_EQ(terminal.received.find('2'), std::string::npos);
  EXPECT_EQ(terminal.restore, "\x1b[0m\x1b[9;1H\r\n");
  // Moving to row 10 writes nothing there, so row 9 remains the last used row and finish() leaves
  // from it.
  console.move_to(1, 10);
  console.finish();
  EXPECT_NE(terminal.received.find("\x1b[9;53H2"), std::string::npos);
  EXPECT_TRUE(terminal.received.ends_with("\x1b[0m\x1b[9;1H\r\n")) << terminal.received;
  EXPECT_EQ(terminal.restore, "") << "the terminal is back; an interrupt now sends nothing";
}

}  // namespace
}  // namespace quorveld
