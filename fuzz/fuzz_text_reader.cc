// The DOS text reader on any bytes, delivered in reads of a fuzzed size.
// Every piece must be at most 256 characters, hold no carriage return and no
// Ctrl-Z, end with its only line feed if it has one, and all pieces together
// must be the cleaned text exactly.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/memory_file_system.h"
#include "platform/text_file.h"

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
  files.open_log("f", &file);
  TextReader reader(*file, buffer_size);

  std::string expected;
  for (char c : bytes) {
    if (c == '\x1A') {
      break;
    }
    if (c != '\r') {
      expected.push_back(c);
    }
  }
  std::string joined;
  std::string_view piece;
  while (reader.next(&piece)) {
    std::size_t line_feed = piece.find('\n');
    bool well_formed = !piece.empty() && piece.size() <= TextReader::kPieceLimit &&
                       piece.find('\r') == std::string_view::npos &&
                       piece.find('\x1A') == std::string_view::npos &&
                       (line_feed == std::string_view::npos || line_feed == piece.size() - 1);
    bool full = line_feed != std::string_view::npos || piece.size() == TextReader::kPieceLimit ||
                joined.size() + piece.size() == expected.size();
    if (!well_formed || !full) {
      std::abort();
    }
    joined.append(piece);
  }
  if (!reader.status().ok() || joined != expected) {
    std::abort();
  }
  return 0;
}
