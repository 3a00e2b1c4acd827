#include "reading/observed_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorveld {
namespace {

// A file of `bytes`: a regular file, which reads at offsets, or a device,
// which reads only in order.
class BytesFile final : public InputFile {
 public:
  BytesFile(std::string bytes, bool regular) : bytes_(std::move(bytes)), regular_(regular) {}
  Status read(char* buffer, std::size_t capacity, std::size_t* count) override {
    *count = bytes_.copy(buffer, capacity, std::min(position_, bytes_.size()));
    position_ += *count;
    return Status::success();
  }
  Status read_at(std::uint64_t offset, char* buffer, std::size_t capacity,
                 std::size_t* count) override {
    *count = bytes_.copy(buffer, capacity, std::min<std::size_t>(offset, bytes_.size()));
    return Status::success();
  }
  FileId id() const override { return {}; }
  std::uint64_t size() const override { return bytes_.size(); }
  bool positional() const override { return regular_; }

 private:
  std::string bytes_;
  bool regular_;
  std::size_t position_ = 0;
};

// A read of `count` bytes: in order, or at `offset`.
struct Read {
  std::size_t count;
  std::optional<std::uint64_t> offset;
};

// Whatever order its readers take the bytes in (the threads of the parallel
// scan take them in chunks), the file's size, first bytes and first Ctrl-Z
// are those of the file as stored.
TEST(ObservedFile, NotesTheBytesAsStoredWhateverOrderTheyAreReadIn) {
  const std::string head(5000, 'h');
  const std::string file = head + "\x1A" + "tail" + std::string(3000, 't') + "\x1A" + "end";
  const std::uint64_t tail = head.size() + 1;
  struct Case {
    const char* name;
    bool regular;
    std::vector<Read> reads;
    std::uint64_t size;
    std::uint64_t ctrl_z_at;
  };
  const Case cases[] = {
      {"in order, up to the Ctrl-Z, then counted to the end",
       true,
       {{4096, std::nullopt}, {1000, std::nullopt}},
       file.size(),
       head.size()},
      {"a later chunk first, its Ctrl-Z after the first one",
       true,
       {{4096, tail}, {100, 0}, {4096, 100}, {4096, 4196}},
       file.size(),
       head.size()},
      {"the start read again", true, {{100, 0}, {10, 0}, {6000, 0}}, file.size(), head.size()},
      {"a device, up to its first Ctrl-Z", false, {{8000, std::nullopt}}, tail, head.size()},
      {"a device with no Ctrl-Z read yet",
       false,
       {{4000, std::nullopt}},
       4000,
       StoredBytes::kNoCtrlZ},
  };
  for (const Case& c : cases) {
    ObservedFile observed(std::make_unique<BytesFile>(file, c.regular));
    std::string buffer(8192, '\0');
    for (const Read& read : c.reads) {
      std::size_t count = 0;
      Status status = read.offset
                          ? observed.read_at(*read.offset, buffer.data(), read.count, &count)
                          : observed.read(buffer.data(), read.count, &count);
      ASSERT_TRUE(status.ok()) << c.name;
    }
    observed.count_to_end();
    StoredBytes bytes = observed.stored_bytes();
    EXPECT_EQ(bytes.size, c.size) << c.name;
    EXPECT_EQ(bytes.ctrl_z_at, c.ctrl_z_at) << c.name;
    EXPECT_EQ(bytes.head, file.substr(0, std::min<std::size_t>(StoredBytes::kHeadSize, c.size)))
        << c.name;
  }
}

}  // namespace
}  // namespace quorveld
