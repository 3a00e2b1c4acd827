#include "run/session.h"

#include "base/visible_text.h"
#include "run/console_texts.h"
#include "run/status_screen.h"

namespace quorveld {

bool Session::start(const std::string& path) {
  paint_banner(console_);
  write_at(console_, 1, kStatusRow, kOpeningConfig);
  Status loaded = load_config(files_, path, &config_);
  if (!loaded.ok()) {
    fail(loaded);
    return false;
  }
  return true;
}

bool Session::open_log() {
  write_at(console_, 1, kStatusRow, kOpeningFiles);
  const std::string& path = config_.config.log_path;
  if (path == kNone) {
    return false;
  }
  Status opened = log_.open(files_, path, console_);
  if (!opened.ok()) {
    fail(opened);
    return false;
  }
  return true;
}

bool Session::scan() {
  write_at(console_, 1, kStatusRow, std::string(kReadingLog) + "1");
  Status scanned = log_.scan(show_progress(console_), &stats_);
  if (!scanned.ok()) {
    fail(scanned);
    return false;
  }
  return true;
}

void Session::fail(const Status& failure) {
  if (!failure_) {
    show_failure(console_, failure);
    failure_ = failure;
  }
}

int Session::finish(int exit_code, const std::function<void()>& close_files) {
  show_status(console_, kClosingFiles);
  log_ = OpenLog();
  if (close_files) {
    close_files();
  }
  show_closing_notice(console_);
  console_.finish();
  for (const std::string& note : notes_) {
    standard_error_(std::string(kProgramName) + ": " + visible_text(note) + "\n");
  }
  if (failure_) {
    standard_error_(error_line(*failure_));
    return 1;
  }
  return exit_code;
}

}  // namespace quorveld
