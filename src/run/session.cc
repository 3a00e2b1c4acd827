/*
 * Paints the status screen around the steps of reading and replacing. Failures of the reader's
 * steps and of replace() go through fail(), and start(), open_log() and scan() also return false
 * so the caller can stop early. finish() closes the log, then the files, then the console, before
 * it tells the outcome.
 */
#include "run/session.h"

#include "run/console_texts.h"
#include "run/status_screen.h"

namespace quorveld {

static_assert(kReadingLog.size() + 1 == kProgressColumn,
              "the run's progress number stands right after its text");

void Session::show(std::string_view text) {
  if (texts_.clear_row) {
    show_status(console_, text);
  } else {
    write_at(console_, 1, kStatusRow, text);
  }
}

bool Session::start(const std::string& path) {
  paint_banner(console_);
  show(texts_.reading_config);
  Status read = reader_.read_config(path);
  if (!read.ok()) {
    fail(read);
    return false;
  }
  return true;
}

bool Session::open_log() {
  show(texts_.opening_log);
  Status opened = reader_.open_log([this] { console_.flush(); });
  if (!opened.ok()) {
    fail(opened);
    return false;
  }
  // A log that is switched off gives false without a call to fail(), so failed() tells the two
  // cases apart.
  return !inputs().log.switched_off;
}

bool Session::scan() {
  // The "1" stands in the column that the scan's numbers then write over: after a text of 20
  // characters, column 21.
  show(std::string(texts_.reading_log) + "1");
  int column = static_cast<int>(texts_.reading_log.size()) + 1;
  Status scanned = reader_.scan(show_progress(console_, column));
  if (!scanned.ok()) {
    fail(scanned);
    return false;
  }
  return true;
}

void Session::replace(std::span<BulletinFile* const> files) {
  Status replaced = end_.replace(files);
  if (!replaced.ok()) {
    fail(replaced);
  }
}

void Session::fail(const Status& failure) {
  if (end_.fail(failure)) {
    show_failure(console_, failure);
  }
}

int Session::finish(int exit_code, const std::function<void()>& close_files,
                    const std::function<void()>& paint_closing) {
  if (!texts_.closing_files.empty()) {
    // Clears the row whatever clear_row says, since a progress number may stand to the right of
    // the text.
    show_status(console_, texts_.closing_files);
  }
  reader_.close_log();
  if (close_files) {
    close_files();
  }
  if (paint_closing) {
    paint_closing();
  } else {
    show_closing_notice(console_);
  }
  // Comes after close_files, whose failures still need the screen, and before tell(), whose lines
  // belong below it.
  console_.finish();
  return end_.tell(exit_code);
}

}  // namespace quorveld
