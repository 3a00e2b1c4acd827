/*
 * Draws the parts of the status screen by moving the cursor and writing from there, and builds the
 * lines for standard error. Several pieces rely on the cursor standing where the previous write
 * left it, so the order of the writes matters.
 */
#include "run/status_screen.h"

#include "base/visible_text.h"
#include "run/console_texts.h"

namespace quorveld {
namespace {

// The console message's verb and kind for what failed.
struct MessageWords {
  std::string_view verb;
  std::string_view kind;
};

MessageWords message_words(Operation operation) {
  switch (operation) {
    case Operation::kOpenForReading:
      return {kVerbOpening, kKindInput};
    case Operation::kOpenForWriting:
      return {kVerbOpening, kKindOutput};
    case Operation::kRead:
    case Operation::kCount:
      return {kVerbReading, kKindInput};
    // A folder that cannot be made is told as an output that cannot be opened.
    case Operation::kMakeFolder:
      return {kVerbOpening, kKindOutput};
    case Operation::kWrite:
    case Operation::kClose:
    case Operation::kDraw:
      return {kVerbWriting, kKindOutput};
    case Operation::kFindProgram:
    case Operation::kStartProgram:
    case Operation::kReadCommandLine:
      break;
  }
  // Reached by the operations that break above, which concern no input or output file; the message
  // still needs some words.
  return {kVerbOpening, kKindInput};
}

}  // namespace

void write_at(Console& console, int column, int row, std::string_view text) {
  console.move_to(column, row);
  console.write(text);
}

void paint_banner(Console& console) {
  console.clear();
  console.set_colour(kBannerColour);
  for (const PlacedText& text : kBanner) {
    write_at(console, text.column, text.row, text.text);
  }
  // Continues where the last piece of kBanner ended, so that piece has to stay last.
  console.write(kVersion);
  console.set_colour(kStatusColour);
}

void show_status(Console& console, std::string_view text) {
  console.move_to(1, kStatusRow);
  console.clear_to_end_of_row();
  console.write(text);
}

ProgressHook show_progress(Console& console, int column) {
  // The hook holds the console by reference, so the console must outlive it. Numbers are written
  // over each other without clearing, which suits numbers that do not get shorter.
  return [&console, column](std::int64_t line_number) {
    console.move_to(column, kStatusRow);
    console.write_number(line_number);
  };
}

// A column left of 1 is ignored by the console, so a long message starts at
// column 1, where the cursor already is.
void show_failure(Console& console, const Status& failure) {
  MessageWords words = message_words(failure.operation());
  std::string text = failure_text(words.verb, failure.path(), words.kind);
  // Centres on column 40: a text of 60 characters starts at column 10, one of 100 gives -10 and
  // stays at column 1. The BELs are added later and not counted.
  int column = 40 - static_cast<int>(text.size()) / 2;
  console.move_to(1, kMessageRow);
  console.clear_to_end_of_row();
  console.move_to(column, kMessageRow);
  console.write("\a" + text + "\a");
}

void show_closing_notice(Console& console) {
  write_at(console, 1, kStatusRow, kClosingBefore);
  console.write(kAuthorNode);
  console.write(kClosingAfter);
  write_at(console, 1, kSecondClosingRow, kClosingSecond);
}

std::string note_line(std::string_view note) {
  // The line end is added after visible_text(), so it stays a real one.
  return std::string(kProgramName) + ": " + visible_text(note) + "\n";
}

std::string error_line(const Status& failure) {
  return note_line(failure.message());
}

}  // namespace quorveld
