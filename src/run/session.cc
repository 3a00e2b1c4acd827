#include "run/session.h"

#include <algorithm>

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
  Status loaded = load_config(files_, path, &config_);
  if (!loaded.ok()) {
    fail(loaded);
    return false;
  }
  return true;
}

bool Session::open_log() {
  show(texts_.opening_log);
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

void Session::count(const DateRange& dates, std::size_t days_kept, DayGrouping group) {
  if (dates.any() || days_kept > 0) {
    day_settings_ = DaySettings{std::max<std::size_t>(days_kept, 1), dates, group};
  } else {
    day_settings_.reset();
  }
}

bool Session::scan() {
  show(std::string(texts_.reading_log) + "1");
  int column = static_cast<int>(texts_.reading_log.size()) + 1;
  ProgressHook progress = show_progress(console_, column);
  Status scanned = day_settings_ ? log_.scan_days(progress, *day_settings_, &stats_, &days_)
                                 : log_.scan(progress, &stats_);
  if (!scanned.ok()) {
    fail(scanned);
    return false;
  }
  return true;
}

namespace {

// What a bulletin holds after a failure that could not be undone in full,
// for a line of its own on standard error.
std::string night_of(const BulletinFile& bulletin) {
  std::string text = bulletin.path() + ": ";
  switch (bulletin.night()) {
    case Night::kLast:
      text += bulletin.was_missing() ? "still missing, as before the run" : "last night's bulletin";
      break;
    case Night::kTonight:
      text += "tonight's bulletin";
      break;
    case Night::kNeither:
      text += "neither night's bulletin whole";
      break;
  }
  const Status& failure = bulletin.put_back_failure();
  if (!failure.ok()) {
    text += bulletin.night() == Night::kLast ? ", put back but not yet on the disk ("
                                             : "; last night's could not be put back (";
    text += failure.reason() + ")";
  }
  return text;
}

}  // namespace

void Session::close(BulletinFile& file) {
  file.close();
  for (const std::string& left : file.left_behind()) {
    warn(file.path() + ": left behind beside it: " + left + "; the next run removes it");
  }
}

void Session::replace(std::span<BulletinFile* const> files) {
  Status replaced = replace_bulletins(files);
  if (replaced.ok()) {
    return;
  }
  fail(replaced);
  bool undone = std::all_of(files.begin(), files.end(), [](const BulletinFile* file) {
    return file->night() == Night::kLast && file->put_back_failure().ok();
  });
  if (!undone) {
    for (const BulletinFile* file : files) {
      tell_after_failure(night_of(*file));
    }
  }
}

void Session::fail(const Status& failure) {
  if (!failure_) {
    show_failure(console_, failure);
    failure_ = failure;
  }
}

int Session::finish(int exit_code, const std::function<void()>& close_files,
                    const std::function<void()>& paint_closing) {
  if (!texts_.closing_files.empty()) {
    show_status(console_, texts_.closing_files);
  }
  log_ = OpenLog();
  if (close_files) {
    close_files();
  }
  if (paint_closing) {
    paint_closing();
  } else {
    show_closing_notice(console_);
  }
  console_.finish();
  for (const std::string& note : notes_) {
    standard_error_(note_line(note));
  }
  if (failure_) {
    standard_error_(error_line(*failure_));
    for (const std::string& line : after_failure_) {
      standard_error_(note_line(line));
    }
  }
  for (const std::string& line : warnings_) {
    standard_error_(note_line(line));
  }
  return failure_ ? 1 : exit_code;
}

}  // namespace quorveld
