// The DOS text reader on any bytes, delivered in reads of a fuzzed size and
// through a buffer of 512 or 4096 bytes: it must hand out exactly the pieces of
// the plain reference (carriage returns dropped, cut at the first Ctrl-Z, at
// most 256 characters up to and including a line feed).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/text_file.h"
#include "testing/memory_file_system.h"
#include "testing/reference_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorveld;  // NOLINT: a fuzz target of one function
  if (size == 0) {
    return 0;
  }
  std::size_t read_limit = data[0] % 64;  // 0: whole reads
  std::size_t buffer_size = data[0] & 0x80 ? 512 : 4096;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  MemoryFileSystem files;
  files.add_file("f", bytes);
  files.limit_reads_to(read_limit);
  std::unique_ptr<InputFile> file;
  if (!files.open_log("f", &file).ok()) {
    std::abort();  // a file held in memory always opens
  }
  TextReader reader(*file, buffer_size);

  // The pieces must be those of the plain reference, one by one, whatever
  // the buffer and the sizes of the reads.
  std::vector<std::string> expected = testing_support::reference_pieces(bytes);
  std::size_t count = 0;
  std::string_view piece;
  while (reader.next(&piece)) {
    if (count >= expected.size() || piece != expected[count]) {
      std::abort();
    }
    ++count;
  }
  if (!reader.status().ok() || count != expected.size()) {
    std::abort();
  }
  return 0;
}
