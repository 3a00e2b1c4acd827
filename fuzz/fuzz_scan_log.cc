// The log scanner on any bytes, delivered in reads of a fuzzed size through
// a buffer of a fuzzed size (QUORVELD_BLOCK_PASS picks a slower block pass):
// it
// must agree with the plain reference scan (so the totals never wrap), report
// rising line counts that end at the number of lines, and keep dates and
// times short and free of line ends.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "input/log_scanner.h"
#include "testing/memory_file_system.h"
#include "testing/reference_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorveld;  // NOLINT: a fuzz target of one function
  if (size == 0) {
    return 0;
  }
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  MemoryFileSystem files;
  files.add_file("MAIL.LOG", bytes);
  files.limit_reads_to(data[0] % 32);
  std::unique_ptr<InputFile> file;
  files.open_log("MAIL.LOG", &file);
  // Small buffers make the reader refill often, in the middle of lines.
  TextReader reader(*file, data[0] & 0x80 ? 512 : 4096);

  testing_support::Reference fast;
  bool in_order = true;
  ProgressHook progress = [&](std::int64_t line) {
    in_order = in_order && line > fast.lines;
    fast.lines = line;
  };
  if (!scan_log(reader, progress, &fast.stats).ok() || !in_order ||
      fast.lines != fast.stats.lines) {
    std::abort();
  }
  if (!testing_support::same_stats(fast, testing_support::reference_scan(bytes)).empty()) {
    std::abort();
  }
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
