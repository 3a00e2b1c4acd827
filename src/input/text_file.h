// Reading DOS text files. Reading drops every carriage return, stops for good
// at the first Ctrl-Z, and hands the text out in pieces: the characters up to
// and including the next line feed, but never more than kPieceLimit of them,
// so a longer line comes out as several pieces. No other byte is changed.
// (Writing is the bulletins' own: bulletins/dos_text.h.)
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/status.h"
#include "input/byte_masks.h"
#include "input/ctrl_z.h"
#include "system/file_system.h"

namespace quorveld {

class TextReader {
 public:
  static constexpr std::size_t kPieceLimit = 256;
  // The reader's whole buffer, allocated once: memory does not grow with the
  // size of the file.
  static constexpr std::size_t kBufferSize = 256 * 1024;
  // At least this many bytes behind the end of every piece, and of
  // whole_lines(), may be read (they belong to the reader's buffer), so that
  // they can be examined in whole 64-byte steps.
  static constexpr std::size_t kReadableAfterPiece = 72;

  // A small file (the configuration) needs only a small buffer; it must
  // hold at least two pieces.
  explicit TextReader(InputFile& file, std::size_t buffer_size = kBufferSize);
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Sets *piece to the next piece, which stays valid until the next call.
  // Returns false at the end of the data or on a read error; status() tells
  // which. After a read error no further piece is handed out: the piece
  // being read when it happened is lost.
  bool next(std::string_view* piece);
  const Status& status() const { return status_; }

  // For readers that take many lines at once: the unread whole lines in the
  // buffer, as they are in the file (carriage returns still in), the last
  // one ending with its line feed. Reads more when no whole line is left.
  // Empty when no line feed is within reach: a line longer than the buffer,
  // the last line of the data without a line feed, or the end. next() then
  // takes the next piece, and may be mixed freely with this.
  std::string_view whole_lines();
  // Marks the first `count` bytes of whole_lines() as read. Pieces taken
  // with next() from the middle of whole_lines() leave the bytes behind them
  // where they were.
  void skip(std::size_t count) { begin_ += count; }
  // whole_lines() for a reader that looks for the Ctrl-Z itself, as the log
  // scanner's block pass does on its way: the lines may hold one. Where it
  // finds one, it calls end_data_at() with its offset among these bytes
  // before it takes any of them; where it finds none, it may call
  // ctrl_z_free() for the bytes it looked at, so that next() need not look
  // again.
  std::string_view unsearched_whole_lines();
  void end_data_at(std::size_t offset) { cut_at(begin_ + offset); }
  void ctrl_z_free(std::size_t count) { ctrl_z_free_ = std::max(ctrl_z_free_, begin_ + count); }
  // True when the data ended at a Ctrl-Z.
  bool ended_at_ctrl_z() const { return ended_at_ctrl_z_; }
  // The file read, and whether anything has been read from it yet.
  InputFile& file() const { return *file_; }
  bool started() const { return read_anything_ || no_more_input_; }
  std::size_t buffer_size() const { return capacity_; }
  // Reads `file` from its start from now on, in the same buffer: the
  // parallel scan's chunks share the readers of its threads.
  void restart(InputFile& file);

 private:
  // next() for every case, reading more when the buffer runs short.
  bool next_from_anywhere(std::string_view* piece);
  // Looks for a Ctrl-Z in the unread bytes not yet looked at; the first one
  // ends the data (cut_at).
  void find_ctrl_z();
  void cut_at(std::size_t ctrl_z);
  // Looks for a Ctrl-Z in every unread byte and, when there is none, moves
  // the unread rest to the front and reads more behind it. So nothing is
  // read after a Ctrl-Z, from a pipe neither.
  void refill();
  // whole_lines(), after a search for a Ctrl-Z or without one.
  std::string_view whole_lines_searched(bool search);
  // Where the first carriage return or line feed stands among the next
  // `window` bytes, or `window` when there is none.
  std::size_t find_line_end(std::size_t window) const;
  // Drops the carriage return `offset` bytes ahead of the unread start by
  // moving the bytes before it up by one.
  void drop_carriage_return(std::size_t offset);

  InputFile* file_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  // The bytes before this offset hold no Ctrl-Z, or the data ends there.
  std::size_t ctrl_z_free_ = 0;
  bool no_more_input_ = false;
  bool ended_at_ctrl_z_ = false;
  bool read_anything_ = false;
  Status status_;
};

inline std::size_t TextReader::find_line_end(std::size_t window) const {
  const char* start = buffer_.get() + begin_;
  for (std::size_t chunk = 0; chunk < window; chunk += kMaskBytes) {
    if (std::uint32_t ends = line_end_mask(start + chunk)) {
      return std::min(window, chunk + static_cast<std::size_t>(std::countr_zero(ends)));
    }
  }
  return window;
}

// The usual case, inline in the scanner's loop: a whole piece and the byte
// after it are in the buffer, known to hold no Ctrl-Z, and the piece ends
// with a line feed or a carriage return and line feed. Everything else goes
// the general way.
inline bool TextReader::next(std::string_view* piece) {
  if (ctrl_z_free_ > begin_ + kPieceLimit) {
    char* start = buffer_.get() + begin_;
    std::size_t at = find_line_end(kPieceLimit);
    if (at < kPieceLimit && start[at] == '\n') {
      *piece = std::string_view(start, at + 1);
      begin_ += at + 1;
      return true;
    }
    if (at < kPieceLimit && start[at + 1] == '\n') {
      start[at] = '\n';
      *piece = std::string_view(start, at + 1);
      begin_ += at + 2;
      return true;
    }
  }
  return next_from_anywhere(piece);
}

}  // namespace quorveld
