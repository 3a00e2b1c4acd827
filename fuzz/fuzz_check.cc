// `--check` beside a run, in memory, on a fuzzed configuration and a fuzzed
// log separated by a NUL byte: the check must say a run would fail exactly
// when the run does fail, end with one of its three exit codes, show every
// one of its values, present or missing (those left out together in one row), unless it names the
// file as saved the wrong way, and keep every line within 80 columns.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "check/check.h"
#include "console/screen_model.h"
#include "input/config_positions.h"
#include "run/run.h"
#include "testing/memory_file_system.h"

namespace {

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

void add_files(quorveld::MemoryFileSystem& files, const std::string& config,
               const std::string& log) {
  files.add_file("QUORVELD.CFG", config);
  files.add_file("MAIL.LOG", log);
  files.add_file("OLD.ASC", "last night's\r\n");
  files.add_directory("DIR");
}

// Whether the report's table has a row of `value`: its own, or one of the
// values a file leaves out together ("51-78").
bool shows_value(const std::string& report, int value) {
  char head[16];
  std::snprintf(head, sizeof head, "\n%5d ", value);
  if (report.find(head) != std::string::npos) {
    return true;
  }
  for (std::size_t at = report.find('\n'); at != std::string::npos;
       at = report.find('\n', at + 1)) {
    int first = 0;
    int last = 0;
    if (std::sscanf(report.c_str() + at + 1, "%d-%d ", &first, &last) == 2 && first <= value &&
        value <= last) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\0');
  std::string config = input.substr(0, split);
  std::string log = split == std::string::npos ? std::string() : input.substr(split + 1);

  quorveld::MemoryFileSystem ran;
  add_files(ran, config, log);
  quorveld::ScreenModel screen;
  int run_code = quorveld::run(screen, ran, {}, [](std::string_view) {});

  quorveld::MemoryFileSystem checked;
  add_files(checked, config, log);
  quorveld::CheckOutcome outcome = quorveld::check_configuration(checked, {}, false, "/bbs");
  check(outcome.exit_code >= 0 && outcome.exit_code <= 2);
  check((outcome.exit_code == 2) == (run_code != 0));
  // A file saved the wrong way (UTF-16, CR alone at the line ends) is named
  // as such, and its values are not shown.
  bool misread = outcome.report.find("The values are not shown one by one") != std::string::npos;
  for (int value = 0; value < quorveld::kConfigValueCount && !misread; ++value) {
    check(shows_value(outcome.report, value));
  }
  check(checked.events().size() >= 1 && checked.contents("OLD.ASC") == "last night's\r\n");
  // Every line of the report fits 80 columns.
  for (std::size_t start = 0; start < outcome.report.size();) {
    std::size_t end = outcome.report.find('\n', start);
    check(end != std::string::npos && end - start <= 80);
    start = end + 1;
  }
  return 0;
}
