// The configuration reader on any bytes: it must stop, keep titles within 57
// characters and never put a line feed or carriage return into a value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "input/config_positions.h"
#include "input/config_reader.h"
#include "testing/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorveld;  // NOLINT: a fuzz target of one function
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", std::string(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<InputFile> file;
  if (!files.open_config("QUORVELD.CFG", &file).ok()) {
    std::abort();  // a file held in memory always opens
  }
  TextReader reader(*file, 4096);
  Config config;
  if (!read_config(reader, &config).ok()) {
    std::abort();
  }
  for (const ConfigPosition& position : kConfigPositions) {
    if (position.text == nullptr) {
      continue;
    }
    const std::string& text = config.*position.text;
    if (text.size() > TextReader::kPieceLimit ||
        text.find_first_of("\r\n\x1A") != std::string::npos) {
      std::abort();
    }
  }
  if (config.title1.size() > Config::kTitleLimit || config.title2.size() > Config::kTitleLimit) {
    std::abort();
  }
  return 0;
}
