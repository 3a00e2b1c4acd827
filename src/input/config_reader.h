// Reads the positional configuration file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "input/config.h"
#include "input/config_positions.h"
#include "input/text_file.h"

namespace quorveld {

// Where one value of the file came from, for a caller that explains the file.
struct ValueSource {
  int line = 0;   // the line of the file, counted from 1; 0 where the file ends before it
  int piece = 1;  // which piece of that line, counted from 1: 2 and on only for long lines
  // The value before a title is cut or a number converted; where the file
  // ends before it, its default.
  std::string as_read;
};

struct ConfigSources {
  int taken = 0;  // how many values the file held, at most the table's
  // One for each value of the table read.
  std::vector<ValueSource> values = std::vector<ValueSource>(kConfigValueCount);
};

// Counts lines and pieces as the reader hands them out: a piece that does not
// end with a line feed is followed by the next piece of the same line.
class LineCounter {
 public:
  void count(std::string_view piece) {
    line_ = next_line_;
    piece_ = next_piece_;
    bool line_ends = !piece.empty() && piece.back() == '\n';
    next_line_ += line_ends ? 1 : 0;
    next_piece_ = line_ends ? 1 : next_piece_ + 1;
  }
  int line() const { return line_; }
  int piece() const { return piece_; }

 private:
  int line_ = 0;
  int piece_ = 0;
  int next_line_ = 1;
  int next_piece_ = 1;
};

// A line that begins with ";" is a comment, never a value.
inline bool is_comment_line(std::string_view line) {
  return !line.empty() && line.front() == ';';
}

// Takes the value lines of the file: every line that does not begin with ";"
// (an empty one included), in order, values taken as they stand without
// their line feed, one for each value of `table`. Lines come in the reader's
// pieces, so a line of TextReader::kPieceLimit characters or more fills more
// than one position. A value the file ends before takes its default; the
// rest of the file after the last value of the table is never read. Fails
// only when the file cannot be read.
Status read_values(TextReader& file, ConfigTable table, ConfigSources* sources);

// Reads the values of kConfigPositions (read_values) and stores each in
// *config as its position says, one the file ends before as its default.
// When `sources` is given, it is told where each value stood.
Status read_config(TextReader& file, Config* config, ConfigSources* sources = nullptr);

// What a UTF-8 editor (Notepad among them) may put at the start of a file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The configuration's bytes as a run reads them: without a UTF-8 byte-order
// mark at the start, which is no character of the text, so that the first
// line is read as written.
class WithoutByteOrderMark final : public InputFile {
 public:
  explicit WithoutByteOrderMark(InputFile& file) : file_(file) {}
  Status read(char* buffer, std::size_t capacity, std::size_t* count) override;
  FileId id() const override { return file_.id(); }
  std::uint64_t size() const override { return file_.size(); }

 private:
  InputFile& file_;
  bool started_ = false;
  // The first bytes, held back until they are known to be no mark.
  std::string start_;
};

// Stores one value, without its line end, in its place as the reader does: a
// title cut to Config::kTitleLimit, a colour value converted.
void store_config_value(Config& config, const ConfigPosition& position, std::string_view value);

}  // namespace quorveld
