/*
 * Forwards each read to the wrapped file, then hands the bytes it brought to one shared record of
 * head, first Ctrl-Z and size. Sequential reads take their offset from a running position, reads
 * at offsets bring their own, and a mutex guards the record alone.
 */
#include "reading/observed_file.h"

#include <algorithm>

#include "input/ctrl_z.h"

namespace quorveld {

Status ObservedFile::read(char* buffer, std::size_t capacity, std::size_t* count) {
  Status status = file_->read(buffer, capacity, count);
  // The bytes are noted whatever the status, so *count must be set even by a read that fails.
  note(position_, std::string_view(buffer, *count));
  position_ += *count;
  return status;
}

Status ObservedFile::read_at(std::uint64_t offset, char* buffer, std::size_t capacity,
                             std::size_t* count) {
  Status status = file_->read_at(offset, buffer, capacity, count);
  note(offset, std::string_view(buffer, *count));
  return status;
}

void ObservedFile::note(std::uint64_t offset, std::string_view bytes) {
  std::lock_guard<std::mutex> held(noting_);
  std::string& head = bytes_.head;
  // Each read goes on from where the head ends or covers it; one at an
  // offset further on (a thread's chunk) leaves it as it is.
  if (offset <= head.size() && offset + bytes.size() > head.size() &&
      head.size() < StoredBytes::kHeadSize) {
    // With 4000 bytes in the head, a read of 2000 at offset 3000 skips its first 1000 and adds 96,
    // filling the head to 4096.
    std::string_view more = bytes.substr(static_cast<std::size_t>(head.size() - offset));
    head.append(more.substr(0, StoredBytes::kHeadSize - head.size()));
  }
  std::size_t ctrl_z = bytes.find(kCtrlZ);
  // Chunks may arrive out of order, so the lowest offset wins.
  if (ctrl_z != std::string_view::npos && offset + ctrl_z < bytes_.ctrl_z_at) {
    bytes_.ctrl_z_at = offset + ctrl_z;
  }
  bytes_.size = std::max<std::uint64_t>(bytes_.size, offset + bytes.size());
}

void ObservedFile::count_to_end() {
  if (!file_->positional()) {
    return;
  }
  char buffer[4096];
  for (std::size_t count = 1; count > 0;) {
    std::uint64_t end = 0;
    {
      // Held only for this look: read_at() notes under the same mutex, which cannot be locked
      // twice.
      std::lock_guard<std::mutex> held(noting_);
      end = bytes_.size;
    }
    if (!read_at(end, buffer, sizeof buffer, &count).ok()) {
      return;
    }
  }
}

StoredBytes ObservedFile::stored_bytes() const {
  std::lock_guard<std::mutex> held(noting_);
  StoredBytes bytes = bytes_;
  if (!file_->positional() && bytes.ctrl_z_at != StoredBytes::kNoCtrlZ) {
    // A Ctrl-Z at 10 gives a size of 11, so bytes_after_ctrl_z() is 0.
    bytes.size = bytes.ctrl_z_at + 1;
  }
  return bytes;
}

}  // namespace quorveld
