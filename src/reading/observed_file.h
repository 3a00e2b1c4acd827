// The bytes of an input file as they are stored, noted on their way to the
// text reader, which hides them: its size, its first bytes, and where a
// Ctrl-Z ends the data.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/status.h"
#include "system/file_system.h"

namespace quorveld {

// The bytes of a file as they are stored, before the text reader sees them.
struct StoredBytes {
  static constexpr std::uint64_t kNoCtrlZ = UINT64_MAX;

  std::uint64_t size = 0;
  std::uint64_t ctrl_z_at = kNoCtrlZ;  // where the first Ctrl-Z stands: the data ends there
  // The first bytes of the file, for telling how it was saved.
  std::string head;
  static constexpr std::size_t kHeadSize = 4096;

  // How many bytes stand after the Ctrl-Z, which a run never reads.
  std::uint64_t bytes_after_ctrl_z() const {
    return ctrl_z_at != kNoCtrlZ && ctrl_z_at + 1 < size ? size - ctrl_z_at - 1 : 0;
  }
};

// Passes a file's reads on, in order or at offsets (from several threads, as
// the parallel scan reads a large log), and notes the bytes each brings.
class ObservedFile final : public InputFile {
 public:
  explicit ObservedFile(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}

  Status read(char* buffer, std::size_t capacity, std::size_t* count) override;
  Status read_at(std::uint64_t offset, char* buffer, std::size_t capacity,
                 std::size_t* count) override;
  FileId id() const override { return file_->id(); }
  std::uint64_t size() const override { return file_->size(); }
  bool positional() const override { return file_->positional(); }
  std::string changed_since_opened() const override { return file_->changed_since_opened(); }

  // Where the file is a regular one, reads what its readers left unread
  // after the furthest byte they read, only to count it: a run never reads
  // it, so a failure there is no failure of the file, and only leaves the
  // count short. A device has no end to read to.
  void count_to_end();
  // The bytes noted; of a device, up to its first Ctrl-Z, since what came
  // after it was never the file's.
  StoredBytes stored_bytes() const;

 private:
  void note(std::uint64_t offset, std::string_view bytes);

  std::unique_ptr<InputFile> file_;
  mutable std::mutex noting_;
  StoredBytes bytes_;
  std::uint64_t position_ = 0;  // where read() goes on from
};

}  // namespace quorveld
