/*
 * Checks how TextReader turns bytes into pieces: CRs are dropped, Ctrl-Z ends the data, and a
 * piece ends after a line feed or at 256 characters. One helper reads an in-memory file to its end
 * and returns the pieces with the final status. The tests vary the read size and the buffer size,
 * neither of which may change the pieces.
 */
#include "input/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/memory_file_system.h"

namespace quorveld {
namespace {

struct Read {
  std::vector<std::string> pieces;
  Status status;
};

// Reads all of `bytes` through a TextReader, delivering at most `chunk`
// bytes per read when chunk is not 0.
Read read_pieces(const std::string& bytes, std::size_t chunk = 0,
                 std::size_t fail_at = std::string::npos,
                 std::size_t buffer = TextReader::kBufferSize) {
  MemoryFileSystem files;
  files.add_file("f", bytes);
  if (fail_at != std::string::npos) {
    files.fail_reads_at("f", fail_at);
  }
  files.limit_reads_to(chunk);
  std::unique_ptr<InputFile> file;
  EXPECT_TRUE(files.open_log("f", &file).ok());
  TextReader reader(*file, buffer);
  Read read;
  std::string_view piece;
  // next() returns false both at the end of the data and on a read error, so the status has to be
  // fetched after the loop to tell them apart.
  while (reader.next(&piece)) {
    read.pieces.emplace_back(piece);
  }
  read.status = reader.status();
  return read;
}

using Pieces = std::vector<std::string>;

TEST(TextReader, SplitsIntoPiecesTheDosWay) {
  const std::string a256(256, 'a');
  struct Case {
    const char* name;
    std::string bytes;
    Pieces pieces;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"lines with CR LF", "one\r\ntwo\r\n", {"one\n", "two\n"}},
      {"last line without line end", "one\nlast", {"one\n", "last"}},
      {"every CR dropped, even alone", "a\rb\r\r\nc\r", {"ab\n", "c"}},
      {"blank lines", "\n\r\n\n", {"\n", "\n", "\n"}},
      {"Ctrl-Z ends the data", "one\r\ntw\x1Ao\r\nthree\r\n", {"one\n", "tw"}},
      {"Ctrl-Z first",
       "\x1A"
       "one\n",
       {}},
      {"line of 255", std::string(255, 'b') + "\n", {std::string(255, 'b') + "\n"}},
      {"line of exactly 256", a256 + "\n", {a256, "\n"}},
      {"line of 256 without line end", a256, {a256}},
      {"line of 600", a256 + a256 + "xyz\n", {a256, a256, "xyz\n"}},
      {"CRs do not count towards the limit", std::string(300, '\r') + "c\n", {"c\n"}},
      {"other bytes untouched",
       std::string("\xDA\xC4\x00\xB3\x1B[0m\n", 9),
       {std::string("\xDA\xC4\x00\xB3\x1B[0m\n", 9)}},
  };
  for (const Case& c : cases) {
    // A chunk of 0 sets no limit. Reads of 1 byte part every CR from its LF and every long line at
    // each character, so state must carry over from read to read.
    for (std::size_t chunk : {0, 1, 7}) {
      Read read = read_pieces(c.bytes, chunk);
      EXPECT_TRUE(read.status.ok()) << c.name;
      EXPECT_EQ(read.pieces, c.pieces) << c.name << ", reads of " << chunk;
    }
  }
}

TEST(TextReader, KeepsPiecesWholeAcrossItsBuffer) {
  // Lines of every length from 0 to 599 run over several buffer refills.
  std::string bytes;
  Pieces expected;
  for (int round = 0; round < 4; ++round) {
    for (std::size_t length = 0; length < 600; ++length) {
      std::string line(length, static_cast<char>('a' + length % 26));
      bytes += line + "\r\n";
      for (std::size_t at = 0; at + 256 <= line.size(); at += 256) {
        expected.push_back(line.substr(at, 256));
      }
      // The rest after the full pieces always gets the line feed, even when it is empty: a line of
      // 512 gives two pieces of 256 and then a lone line feed.
      expected.push_back(line.substr(line.size() - line.size() % 256) + "\n");
    }
  }
  ASSERT_GT(bytes.size(), 2 * TextReader::kBufferSize);
  EXPECT_EQ(read_pieces(bytes).pieces, expected);
  EXPECT_EQ(read_pieces(bytes, 4093).pieces, expected);
  // The longest line takes 601 bytes with its CR LF, so it does not fit into this buffer at once.
  EXPECT_EQ(read_pieces(bytes, 0, std::string::npos, 600).pieces, expected) << "a small buffer";
}

TEST(TextReader, AReadErrorLosesThePieceBeingReadAndIsReported) {
  // Offset 6 is the 'o' of 'two'. The 'tw' already read is dropped, not returned as a short last
  // piece.
  Read read = read_pieces("one\ntwo\nthree\n", 1, 6);
  EXPECT_EQ(read.pieces, (Pieces{"one\n"}));
  EXPECT_FALSE(read.status.ok());
}

}  // namespace
}  // namespace quorveld
