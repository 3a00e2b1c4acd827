#include "input/text_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "input/byte_masks.h"

namespace quorveld {
TextReader::TextReader(InputFile& file, std::size_t buffer_size)
    : file_(&file),
      capacity_(std::max(buffer_size, 2 * kPieceLimit)),
      // Zeroed once, so that what is read past the data is always defined.
      buffer_(std::make_unique<char[]>(capacity_ + kReadableAfterPiece)) {}

// A carriage return is dropped wherever it stands. The usual one, right
// before a line feed, costs nothing: the line feed is written over it and
// the piece ends there, so no bytes move. next() takes the usual pieces
// itself, exactly as this would.
bool TextReader::next_from_anywhere(std::string_view* piece) {
  for (;;) {
    find_ctrl_z();
    char* start = buffer_.get() + begin_;
    std::size_t available = end_ - begin_;
    std::size_t window = std::min(available, kPieceLimit);
    std::size_t at = find_line_end(window);
    if (at < window && start[at] == '\n') {
      *piece = std::string_view(start, at + 1);
      begin_ += at + 1;
      return true;
    }
    if (at < window && at + 1 < available) {
      if (start[at + 1] != '\n') {
        drop_carriage_return(at);
        continue;
      }
      start[at] = '\n';
      *piece = std::string_view(start, at + 1);
      begin_ += at + 2;
      return true;
    }
    if (at < window && no_more_input_) {
      drop_carriage_return(at);  // the last byte of the data
      continue;
    }
    if (at == window && available >= kPieceLimit) {
      *piece = std::string_view(start, kPieceLimit);
      begin_ += kPieceLimit;
      return true;
    }
    if (no_more_input_) {
      if (available == 0 || !status_.ok()) {
        return false;
      }
      *piece = std::string_view(start, available);
      begin_ = end_;
      return true;
    }
    refill();
  }
}

void TextReader::drop_carriage_return(std::size_t offset) {
  char* start = buffer_.get() + begin_;
  std::memmove(start + 1, start, offset);
  ++begin_;
}

void TextReader::find_ctrl_z() {
  std::size_t from = std::max(ctrl_z_free_, begin_);
  if (from < end_) {
    if (const void* ctrl_z = std::memchr(buffer_.get() + from, kCtrlZ, end_ - from)) {
      cut_at(static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - buffer_.get()));
    }
  }
  ctrl_z_free_ = end_;
}

void TextReader::cut_at(std::size_t ctrl_z) {
  end_ = ctrl_z;
  ctrl_z_free_ = end_;
  no_more_input_ = true;
  ended_at_ctrl_z_ = true;
}

void TextReader::refill() {
  find_ctrl_z();
  if (no_more_input_) {
    return;
  }
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    ctrl_z_free_ = end_;
  }
  std::size_t count = 0;
  status_ = file_->read(buffer_.get() + end_, capacity_ - end_, &count);
  if (!status_.ok() || count == 0) {
    no_more_input_ = true;
    return;
  }
  read_anything_ = true;
  end_ += count;
}

void TextReader::restart(InputFile& file) {
  file_ = &file;
  begin_ = 0;
  end_ = 0;
  ctrl_z_free_ = 0;
  no_more_input_ = false;
  ended_at_ctrl_z_ = false;
  read_anything_ = false;
  status_ = Status::success();
}

std::string_view TextReader::whole_lines() {
  return whole_lines_searched(true);
}

std::string_view TextReader::unsearched_whole_lines() {
  return whole_lines_searched(false);
}

std::string_view TextReader::whole_lines_searched(bool search) {
  std::size_t searched = 0;  // unread bytes known to hold no line feed
  for (;;) {
    if (search) {
      find_ctrl_z();
    }
    const char* start = buffer_.get() + begin_;
    std::size_t size = end_ - begin_;
    std::size_t whole = size;
    while (whole > searched && start[whole - 1] != '\n') {
      --whole;
    }
    if (whole > searched) {
      return std::string_view(start, whole);
    }
    if (no_more_input_ || size == capacity_) {
      return std::string_view(start, 0);
    }
    searched = size;
    refill();
  }
}

}  // namespace quorveld
