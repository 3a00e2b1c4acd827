// A whole run in memory, from a fuzzed configuration (titles, colours, top
// and bottom texts; the file paths fixed) and a fuzzed log, separated by a
// NUL byte. Whatever the totals and texts, a complete run must close every
// file and write bulletins of the fixed shape: every row of the ASCII box but
// the period row 71 columns wide, 19 ANSI rows ending in a black background,
// and the 13 RIP command lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "input/config_positions.h"
#include "reading/inputs.h"
#include "run/run.h"
#include "testing/memory_file_system.h"

namespace {

using quorveld::Config;

std::vector<std::string> split_rows(const std::string& bytes) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
    rows.push_back(bytes.substr(at, end - at));
  }
  rows.push_back(bytes.substr(at));  // what follows the last line end
  return rows;
}

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// Rows of a bulletin between its optional top and bottom texts. The RIP
// bulletin ends a bottom text with a line end and its closing command.
std::vector<std::string> body(const std::string& file, const Config& config,
                              const std::string& closing = "") {
  std::vector<std::string> rows = split_rows(file);
  std::size_t first = config.top_text != "NONE" ? 1 : 0;
  if (config.bottom_text != "NONE" && !closing.empty()) {
    check(rows.size() >= 2 && rows.back() == closing);
    rows.pop_back();
  }
  check(rows.size() >= first + 1);
  std::string last = rows.back();
  check(config.bottom_text != "NONE" ? last.ends_with(config.bottom_text) : last.empty());
  return std::vector<std::string>(rows.begin() + static_cast<std::ptrdiff_t>(first),
                                  rows.end() - 1);
}

// A bulletin may share its path with an input or with another bulletin
// when the fuzzed values move the paths; only a file of its own is checked.
bool own_file(const Config& config, const std::string& path) {
  int uses = 0;
  for (const quorveld::ConfigPosition& position : quorveld::kConfigPositions) {
    uses += position.kind == quorveld::ValueKind::kPath && config.*position.text == path ? 1 : 0;
  }
  return path != "NONE" && path != "QUORVELD.CFG" && uses == 1;
}

void check_bulletins(const quorveld::MemoryFileSystem& files, const Config& config) {
  if (own_file(config, config.ascii_path)) {
    std::vector<std::string> ascii = body(files.contents(config.ascii_path), config);
    check(ascii.size() == 16);
    for (std::size_t row = 0; row < ascii.size(); ++row) {
      check(row == 4 || ascii[row].size() == 71);
    }
  }
  if (own_file(config, config.ansi_path)) {
    std::vector<std::string> ansi = body(files.contents(config.ansi_path), config);
    check(ansi.size() == 19);
    for (const std::string& row : ansi) {
      check(row.ends_with("\x1b[40m"));
    }
  }
  if (own_file(config, config.rip_path)) {
    std::vector<std::string> rip = body(files.contents(config.rip_path), config, "!|1K|*|#|#|#");
    check(rip.size() == 13);
    for (const std::string& line : rip) {
      check(line.starts_with("!|"));
    }
  }
}

// The values as a run reads them, a byte-order mark before them included.
Config parse(const std::string& config_text) {
  quorveld::MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", config_text);
  quorveld::InputReader reader(files);
  if (!reader.read_config("QUORVELD.CFG").ok()) {
    std::abort();  // a file held in memory always opens and reads
  }
  return reader.inputs().config.loaded.config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\0');
  std::string values = input.substr(0, split);
  std::string log = split == std::string::npos ? "" : input.substr(split + 1);

  // Titles first, then the fixed paths, then whatever else was given.
  std::size_t second_line = values.find('\n');
  second_line =
      second_line == std::string::npos ? values.size() : values.find('\n', second_line + 1);
  std::string config_text = values.substr(0, second_line);
  config_text += "\nMAIL.LOG\nOUT.ANS\nOUT.ASC\nOUT.RIP\n";
  if (second_line < values.size()) {
    config_text += values.substr(second_line + 1);
  }

  Config config = parse(config_text);
  quorveld::MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", config_text);
  files.add_file("MAIL.LOG", log);
  quorveld::ScreenModel screen;
  int code = quorveld::run(screen, files, {}, [](std::string_view) {});
  check(code == 0 || code == 1);
  check(files.open_count() == 0);
  if (code == 0) {
    check_bulletins(files, config);
  }
  return 0;
}
