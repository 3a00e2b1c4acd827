#include "run/run.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "bulletins/bulletin_list.h"
#include "input/config.h"
#include "input/log_stats.h"
#include "run/console_texts.h"
#include "run/run_inputs.h"
#include "run/status_screen.h"
#include "system/interrupts.h"

namespace quorveld {
namespace {

// Everything one run owns, from the banner to the shut-down.
struct RunState {
  RunState(Console& console, FileSystem& files, const ErrorSink& standard_error)
      : console(console), files(files), standard_error(standard_error) {}

  Console& console;
  FileSystem& files;
  const ErrorSink& standard_error;
  LoadedConfig config;
  LogStats stats;
  OpenLog log;
  // The bulletins that are switched on and open, in the order ANSI, ASCII,
  // RIP: null where switched off.
  std::array<std::unique_ptr<BulletinFile>, kBulletins.size()> screens;
  // The first failure, told on standard error once the console is finished.
  std::optional<Status> failure;
};

// What the status row says while each bulletin, in the order of kBulletins,
// is written.
constexpr std::array<std::string_view, kBulletins.size()> kWritingStatus = {
    kWritingAnsi, kWritingAscii, kWritingRip};

const std::string& path_of(const RunState& run, std::size_t screen) {
  return run.config.config.*kBulletins[screen].path;
}

void record_failure(RunState& run, const Status& failure) {
  if (!run.failure) {
    show_failure(run.console, failure);
    run.failure = failure;
  }
}

// Closes every open file, prints the closing notice and returns the exit
// code. A bulletin that fails to close may not have reached the disk whole,
// so that fails the run like any other failed write. The cause of a failure
// goes to standard error last, below the finished console.
int shut_down(RunState& run, int exit_code) {
  show_status(run.console, kClosingFiles);
  run.log = OpenLog();
  for (std::size_t screen = 0; screen < kBulletins.size(); ++screen) {
    if (run.screens[screen]) {
      Status closed = run.screens[screen]->close();
      run.screens[screen].reset();
      if (!closed.ok()) {
        record_failure(run, closed);
      }
    }
  }
  show_closing_notice(run.console);
  run.console.finish();
  if (run.failure) {
    run.standard_error(error_line(*run.failure));
    return 1;
  }
  return exit_code;
}

int fail(RunState& run, const Status& failure) {
  record_failure(run, failure);
  return shut_down(run, 1);
}

// Why the file `id` may not become bulletin `screen`: it is a file the run
// reads, or a bulletin opened before it.
std::optional<std::string> same_file_reason(const RunState& run, std::size_t screen, FileId id) {
  if (id == run.config.id) {
    return "it is the configuration file " + run.config.path;
  }
  if (id == run.log.id()) {
    return "it is the log " + run.config.config.log_path;
  }
  for (std::size_t earlier = 0; earlier < screen; ++earlier) {
    if (run.screens[earlier] && run.screens[earlier]->id() == id) {
      return "it is the same file as the bulletin " + path_of(run, earlier);
    }
  }
  return std::nullopt;
}

// Opens bulletin `screen`. A path that names a file the run reads, or an
// earlier bulletin, is refused before it is opened, so that file is not even
// locked; the file opened is checked again, for a path that changed meanwhile.
Status open_bulletin(RunState& run, std::size_t screen) {
  const std::string& path = path_of(run, screen);
  PathInfo info;
  if (run.files.inspect(path, &info).ok() && info.kind != PathInfo::Kind::kMissing) {
    if (std::optional<std::string> reason = same_file_reason(run, screen, info.id)) {
      return Status::failure(Operation::kOpenForWriting, path, *reason);
    }
  }
  Status opened = run.files.open_bulletin(path, &run.screens[screen]);
  if (!opened.ok()) {
    return opened;
  }
  if (std::optional<std::string> reason =
          same_file_reason(run, screen, run.screens[screen]->id())) {
    run.screens[screen].reset();
    return Status::failure(Operation::kOpenForWriting, path, *reason);
  }
  return Status::success();
}

// Opens each bulletin that is switched on, in the order ANSI, ASCII, RIP,
// holding each from now on; none is changed yet.
Status open_bulletins(RunState& run) {
  for (std::size_t screen = 0; screen < kBulletins.size(); ++screen) {
    if (path_of(run, screen) == kNone) {
      continue;
    }
    Status opened = open_bulletin(run, screen);
    if (!opened.ok()) {
      return opened;
    }
  }
  return Status::success();
}

bool any_screen_open(const RunState& run) {
  for (const auto& screen : run.screens) {
    if (screen) {
      return true;
    }
  }
  return false;
}

Status scan(RunState& run) {
  write_at(run.console, 1, kStatusRow, std::string(kReadingLog) + "1");
  return run.log.scan(show_progress(run.console), &run.stats);
}

// Builds every bulletin's content first, so that nothing is changed unless
// all of them are complete; then replaces each in turn, with interrupts held
// off so that none is left half written.
Status write_screens(RunState& run) {
  const Config& config = run.config.config;
  const CentredFields fields = centre_fields(config, run.stats);
  std::array<std::string, kBulletins.size()> contents;
  for (std::size_t screen = 0; screen < kBulletins.size(); ++screen) {
    if (run.screens[screen]) {
      contents[screen] = kBulletins[screen].write(config, run.stats, fields);
    }
  }
  DeferredInterrupts held;
  for (std::size_t screen = 0; screen < kBulletins.size(); ++screen) {
    if (run.screens[screen]) {
      show_status(run.console, kWritingStatus[screen]);
      Status written = run.screens[screen]->replace(contents[screen]);
      if (!written.ok()) {
        return written;
      }
    }
  }
  return Status::success();
}

}  // namespace

int run(Console& console, FileSystem& files, const std::vector<std::string>& arguments,
        const ErrorSink& standard_error) {
  RunState run(console, files, standard_error);

  paint_banner(console);
  write_at(console, 1, kStatusRow, kOpeningConfig);
  Status loaded = load_config(files, config_path_for(arguments), &run.config);
  if (!loaded.ok()) {
    return fail(run, loaded);
  }

  write_at(console, 1, kStatusRow, kOpeningFiles);
  const Config& config = run.config.config;
  if (config.log_path == kNone) {
    return shut_down(run, 1);
  }
  Status opened = run.log.open(files, config.log_path, console);
  if (!opened.ok()) {
    return fail(run, opened);
  }
  opened = open_bulletins(run);
  if (!opened.ok()) {
    return fail(run, opened);
  }
  if (!any_screen_open(run)) {
    return shut_down(run, 1);
  }

  Status scanned = scan(run);
  if (!scanned.ok()) {
    return fail(run, scanned);
  }
  Status written = write_screens(run);
  if (!written.ok()) {
    return fail(run, written);
  }
  return shut_down(run, 0);
}

}  // namespace quorveld
