/*
 * Converts between DOS text files and lines ending in a bare line feed. TextReader refills one
 * buffer, cleans the new bytes in place and hands out views into it, so a piece holds only until
 * the next call of next(). TextWriter gathers converted text and passes it on in chunks; a
 * remainder below the chunk size needs a final flush().
 */
#include "platform/text_file.h"

#include <algorithm>
#include <cstring>

namespace quorveld {
namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kWriteChunk = 16 * 1024;

}  // namespace

TextReader::TextReader(InputFile& file)
    : file_(file), buffer_(std::make_unique<char[]>(kBufferSize)) {}

bool TextReader::next(std::string_view* piece) {
  for (;;) {
    const char* start = buffer_.get() + begin_;
    std::size_t available = end_ - begin_;
    std::size_t window = std::min(available, kPieceLimit);
    if (const void* line_feed = std::memchr(start, '\n', window)) {
      std::size_t length = static_cast<const char*>(line_feed) - start + 1;
      *piece = std::string_view(start, length);
      begin_ += length;
      return true;
    }
    // Without a line feed, a piece is either a full kPieceLimit of a longer line or the unfinished
    // last line. After a read error that last fragment is withheld.
    if (available >= kPieceLimit || (no_more_input_ && available > 0 && status_.ok())) {
      *piece = std::string_view(start, window);
      begin_ += window;
      return true;
    }
    if (no_more_input_) {
      return false;
    }
    refill();
  }
}

void TextReader::refill() {
  std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  std::size_t count = 0;
  // next() refills only with less than kPieceLimit waiting, so a buffer of at least that size has
  // room here. A capacity of 0 would look like the end of the file.
  status_ = file_.read(buffer_.get() + end_, kBufferSize - end_, &count);
  if (!status_.ok() || count == 0) {
    no_more_input_ = true;
    return;
  }
  end_ += clean(buffer_.get() + end_, count);
}

// Cuts at the first Ctrl-Z, then closes the gaps left by carriage returns: the 5 bytes "a\rb\r\n"
// become the 3 bytes "ab\n". A result of 0 is not the end by itself; next() simply refills again.
std::size_t TextReader::clean(char* bytes, std::size_t count) {
  if (const void* ctrl_z = std::memchr(bytes, kCtrlZ, count)) {
    count = static_cast<const char*>(ctrl_z) - bytes;
    no_more_input_ = true;
  }
  char* out = static_cast<char*>(std::memchr(bytes, '\r', count));
  if (out == nullptr) {
    return count;
  }
  const char* in = out + 1;
  const char* stop = bytes + count;
  while (in < stop) {
    const char* cr = static_cast<const char*>(std::memchr(in, '\r', stop - in));
    const char* run_end = cr ? cr : stop;
    std::memmove(out, in, run_end - in);
    out += run_end - in;
    in = run_end + 1;
  }
  return out - bytes;
}

TextWriter::TextWriter(OutputFile& file) : file_(file) {}

void TextWriter::write(std::string_view text) {
  if (!status_.ok()) {
    return;
  }
  for (char c : text) {
    if (c == '\n') {
      buffer_.push_back('\r');
    }
    buffer_.push_back(c);
  }
  if (buffer_.size() >= kWriteChunk) {
    flush();
  }
}

Status TextWriter::flush() {
  if (status_.ok() && !buffer_.empty()) {
    status_ = file_.write(buffer_);
  }
  // Cleared after a failure too; status_ keeps the first error, and later writes are ignored.
  buffer_.clear();
  return status_;
}

}  // namespace quorveld
