// The log scanner on any bytes, delivered in reads of a fuzzed size through
// a buffer of a fuzzed size (QUORVELD_BLOCK_PASS picks a slower block pass):
// the one pass, the parallel scan (1 to 8 threads, chunks of a fuzzed size)
// and the exact line path must agree with the plain reference scan (so the
// totals never wrap); the one pass must report rising line counts that end
// at the number of lines, and dates and times must stay short and free of
// line ends. The days of the one pass and of the parallel scan (some kept,
// with or without dates, by days, weeks or months) must be the plain
// reference's.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "input/log_line_path.h"
#include "input/log_parallel_scan.h"
#include "input/log_scanner.h"
#include "testing/memory_file_system.h"
#include "testing/reference_days.h"
#include "testing/reference_scan.h"

namespace {

using namespace quorveld;  // NOLINT: a fuzz target's helpers

// A scan of the log through a reader of `buffer_size` bytes.
template <typename Scan>
testing_support::Reference scan_with(MemoryFileSystem& files, std::size_t buffer_size,
                                     bool* in_order, Scan scan) {
  std::unique_ptr<InputFile> file;
  if (!files.open_log("MAIL.LOG", &file).ok()) {
    std::abort();  // a file held in memory always opens
  }
  TextReader reader(*file, buffer_size);
  testing_support::Reference found;
  ProgressHook progress = [&](std::int64_t line) {
    *in_order = *in_order && line > found.lines;
    found.lines = line;
  };
  if (!scan(reader, progress, &found.stats).ok() || found.lines != found.stats.lines) {
    std::abort();
  }
  return found;
}

// What a few of the settings of the days are worth trying: few days kept or
// many, --since or --until by a date of the log's decade, by days, weeks or
// months.
DaySettings day_settings_of(std::uint8_t choice) {
  DaySettings settings;
  settings.keep = choice & 1 ? kMostDaysKept : 1 + (choice >> 1) % 3;
  switch ((choice >> 3) % 3) {
    case 1:
      settings.range.from = read_log_date("21Dec26");
      break;
    case 2:
      settings.range.until = read_log_date("24Dec26");
      break;
    default:
      break;
  }
  settings.group = static_cast<DayGrouping>((choice >> 5) % 3);
  return settings;
}

// The days of the log through the one pass and the parallel scan must be
// the reference's.
void check_days(MemoryFileSystem& files, const std::string& bytes, const DaySettings& settings,
                int threads, std::uint64_t chunk_bytes) {
  testing_support::ReferenceDays reference = testing_support::reference_days(bytes, settings);
  for (int scan = 0; scan < 2; ++scan) {
    std::unique_ptr<InputFile> file;
    if (!files.open_log("MAIL.LOG", &file).ok()) {
      std::abort();
    }
    TextReader reader(*file, 512);
    LogStats stats;
    LogDays days;
    Status status;
    if (scan == 0) {
      status = scan_log_days(
          reader, [](std::int64_t) {}, settings, &stats, &days);
    } else {
      DayTally tally(settings);
      status = scan_log_in_parallel(
          reader, threads, chunk_bytes, [](std::int64_t) {}, &stats, &tally);
      days = tally.finish(&stats);
    }
    if (!status.ok() ||
        !testing_support::same_days(days, stats, reference, settings.range.any()).empty()) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  MemoryFileSystem files;
  files.add_file("MAIL.LOG", bytes);
  files.limit_reads_to(data[0] % 32);
  // Small buffers make the reader refill often, in the middle of lines.
  std::size_t buffer_size = data[0] & 0x80 ? 512 : 4096;
  int threads = 1 + ((data[0] >> 2) & 7);
  std::uint64_t chunk_bytes = 1 + size % 61 + (data[0] & 3) * 50u;

  bool in_order = true;
  testing_support::Reference fast = scan_with(files, buffer_size, &in_order, scan_log);
  bool unused = true;
  testing_support::Reference by_lines =
      scan_with(files, buffer_size, &unused,
                [](TextReader& reader, const ProgressHook& progress, LogStats* stats) {
                  return scan_log_by_lines(reader, progress, stats);
                });
  testing_support::Reference parallel =
      scan_with(files, buffer_size, &unused,
                [&](TextReader& reader, const ProgressHook& progress, LogStats* stats) {
                  return scan_log_in_parallel(reader, threads, chunk_bytes, progress, stats);
                });
  testing_support::Reference reference = testing_support::reference_scan(bytes);
  if (!in_order || !testing_support::same_stats(fast, reference).empty() ||
      !testing_support::same_stats(by_lines, reference).empty() ||
      !testing_support::same_stats(parallel, reference).empty()) {
    std::abort();
  }
  check_days(files, bytes, day_settings_of(static_cast<std::uint8_t>(size * 7 + data[0])), threads,
             chunk_bytes);
  for (const std::string* text : {&fast.stats.start_date, &fast.stats.end_date}) {
    if (text->size() > LogStats::kDateLimit || text->find('\n') != std::string::npos) {
      std::abort();
    }
  }
  for (const std::string* text : {&fast.stats.start_time, &fast.stats.end_time}) {
    if (text->size() > LogStats::kTimeLimit || text->find('\n') != std::string::npos) {
      std::abort();
    }
  }
  return 0;
}
