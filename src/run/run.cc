#include "run/run.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include "input/config.h"
#include "input/config_reader.h"
#include "input/log_scanner.h"
#include "input/log_stats.h"
#include "platform/text_file.h"
#include "run/console_texts.h"
#include "screens/ansi_screen.h"
#include "screens/ascii_screen.h"
#include "screens/centred_fields.h"
#include "screens/rip_screen.h"

namespace quorveld {
namespace {

// A screen file the configuration switched on, once it is open.
struct ScreenFile {
  const std::string* path = nullptr;
  std::unique_ptr<OutputFile> file;

  bool open() const { return file != nullptr; }
};

// Everything one run owns, from the banner to the shut-down.
struct RunState {
  RunState(Console& console, FileSystem& files) : console(console), files(files) {}

  Console& console;
  FileSystem& files;
  std::string config_path;
  Config config;
  LogStats stats;
  CentredFields fields;
  std::unique_ptr<InputFile> log;
  ScreenFile ansi;
  ScreenFile ascii;
  ScreenFile rip;
};

void write_at(Console& console, int column, int row, std::string_view text) {
  console.move_to(column, row);
  console.write(text);
}

void show_status(Console& console, std::string_view text) {
  console.move_to(1, kStatusRow);
  console.clear_to_end_of_row();
  console.write(text);
}

void paint_banner(Console& console) {
  console.clear();
  console.set_colour(kBannerColour);
  for (const PlacedText& text : kBanner) {
    write_at(console, text.column, text.row, text.text);
  }
  console.write(kVersion);
  console.set_colour(kStatusColour);
}

// Puts the failure message on the message row, centred by the length of its
// text. A column left of 1 is ignored by the console, so a long message
// starts at column 1, where the cursor already is.
void show_failure(Console& console, std::string_view verb, std::string_view path,
                  std::string_view kind) {
  std::string text = failure_text(verb, path, kind);  // a path has at most 256 characters
  int column = 40 - static_cast<int>(text.size()) / 2;
  console.move_to(1, kMessageRow);
  console.clear_to_end_of_row();
  console.move_to(column, kMessageRow);
  console.write("\a" + text + "\a");
}

// Closes every open file, prints the closing notice and returns the exit
// code. A screen file that fails to close did not reach the disk whole, so
// that is reported like any other failed write and the run fails.
int shut_down(RunState& run, int exit_code) {
  show_status(run.console, kClosingFiles);
  run.log.reset();
  for (ScreenFile* screen : {&run.ansi, &run.ascii, &run.rip}) {
    if (!screen->open()) {
      continue;
    }
    Status closed = screen->file->close();
    screen->file.reset();
    if (!closed.ok() && exit_code == 0) {
      show_failure(run.console, kVerbWriting, *screen->path, kKindOutput);
      exit_code = 1;
    }
  }
  write_at(run.console, 1, kStatusRow, kClosingBefore);
  run.console.write(kAuthorNode);
  run.console.write(kClosingAfter);
  write_at(run.console, 1, kSecondClosingRow, kClosingSecond);
  run.console.finish();
  return exit_code;
}

int fail(RunState& run, std::string_view verb, std::string_view path, std::string_view kind) {
  show_failure(run.console, verb, path, kind);
  return shut_down(run, 1);
}

int report_open_failure(RunState& run, std::string_view path, bool for_reading) {
  return fail(run, kVerbOpening, path, for_reading ? kKindInput : kKindOutput);
}

// The configuration is a few kilobytes at most.
constexpr std::size_t kConfigBufferSize = 4096;

// Reads the configuration; the file is closed again before this returns.
Status load_config(RunState& run, bool* opened) {
  std::unique_ptr<InputFile> file;
  *opened = run.files.open_config(run.config_path, &file).ok();
  if (!*opened) {
    return Status::error("open " + run.config_path);
  }
  TextReader reader(*file, kConfigBufferSize);
  return read_config(reader, &run.config);
}

// Opens each screen file that is switched on, in the order ANSI, ASCII, RIP.
// Returns the path that failed to open, or nullptr.
const std::string* open_screens(RunState& run) {
  run.ansi.path = &run.config.ansi_path;
  run.ascii.path = &run.config.ascii_path;
  run.rip.path = &run.config.rip_path;
  for (ScreenFile* screen : {&run.ansi, &run.ascii, &run.rip}) {
    if (*screen->path == kNone) {
      continue;
    }
    if (!run.files.create_screen(*screen->path, &screen->file).ok()) {
      return screen->path;
    }
  }
  return nullptr;
}

Status scan(RunState& run) {
  write_at(run.console, 1, kStatusRow, std::string(kReadingLog) + "1");
  Console& console = run.console;
  ProgressHook progress = [&console](std::int64_t line_number) {
    console.move_to(kProgressColumn, kStatusRow);
    console.write_number(line_number);
  };
  TextReader reader(*run.log);
  return scan_log(reader, progress, &run.stats);
}

// Writes one bulletin into its open file and hands it all to the file.
template <typename Writer>
Status write_screen(RunState& run, ScreenFile& screen, std::string_view status,
                    const Writer& writer) {
  show_status(run.console, status);
  TextWriter file(*screen.file);
  writer(file);
  return file.flush();
}

// Writes the bulletins that are switched on, in the order ANSI, ASCII, RIP.
// Returns the path that failed to be written, or nullptr.
const std::string* write_screens(RunState& run) {
  if (run.ansi.open() || run.ascii.open()) {
    run.fields = centre_fields(run.config, run.stats);
  }
  if (run.ansi.open() && !write_screen(run, run.ansi, kWritingAnsi, [&](TextWriter& file) {
                            write_ansi_screen(file, run.config, run.stats, run.fields);
                          }).ok()) {
    return run.ansi.path;
  }
  if (run.ascii.open() && !write_screen(run, run.ascii, kWritingAscii, [&](TextWriter& file) {
                             write_ascii_screen(file, run.config, run.stats, run.fields);
                           }).ok()) {
    return run.ascii.path;
  }
  if (run.rip.open() && !write_screen(run, run.rip, kWritingRip, [&](TextWriter& file) {
                           write_rip_screen(file, run.config, run.stats);
                         }).ok()) {
    return run.rip.path;
  }
  return nullptr;
}

}  // namespace

int run(Console& console, FileSystem& files, const std::vector<std::string>& arguments) {
  RunState run(console, files);
  run.config_path = arguments.size() == 1 ? arguments[0] : std::string(kDefaultConfigPath);

  paint_banner(console);
  write_at(console, 1, kStatusRow, kOpeningConfig);
  bool config_opened = false;
  if (!load_config(run, &config_opened).ok()) {
    return config_opened ? fail(run, kVerbReading, run.config_path, kKindInput)
                         : report_open_failure(run, run.config_path, true);
  }

  write_at(console, 1, kStatusRow, kOpeningFiles);
  if (run.config.log_path == kNone) {
    return shut_down(run, 1);
  }
  if (!files.open_log(run.config.log_path, &run.log).ok()) {
    return report_open_failure(run, run.config.log_path, true);
  }
  if (const std::string* failed = open_screens(run)) {
    return report_open_failure(run, *failed, false);
  }
  if (!run.ansi.open() && !run.ascii.open() && !run.rip.open()) {
    return shut_down(run, 1);
  }

  if (!scan(run).ok()) {
    return fail(run, kVerbReading, run.config.log_path, kKindInput);
  }
  if (const std::string* failed = write_screens(run)) {
    return fail(run, kVerbWriting, *failed, kKindOutput);
  }
  return shut_down(run, 0);
}

}  // namespace quorveld
