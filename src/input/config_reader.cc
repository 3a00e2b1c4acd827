/*
 * Fills a Config from values known only by their order in a text file. read_config has read_values
 * collect one string for each table position, then hands each to store_config_value, which
 * converts or cuts it. WithoutByteOrderMark works below that, on the raw bytes of an InputFile.
 */
#include "input/config_reader.h"

#include <algorithm>
#include <string_view>

#include "input/decimal.h"

namespace quorveld {

void store_config_value(Config& config, const ConfigPosition& position, std::string_view value) {
  if (position.is_colour()) {
    config.colours.values[static_cast<std::size_t>(position.colour)] = parse_decimal_16(value);
    return;
  }
  if (position.kind == ValueKind::kTitle && value.size() > Config::kTitleLimit) {
    value = value.substr(0, Config::kTitleLimit);
  }
  (config.*position.text).assign(value);
}

Status WithoutByteOrderMark::read(char* buffer, std::size_t capacity, std::size_t* count) {
  *count = 0;
  if (!started_) {
    started_ = true;
    char head[kByteOrderMark.size()];
    // A read may give fewer bytes than asked, so the mark can arrive as 1 byte and then 2; a read
    // of 0 bytes ends a shorter file.
    for (std::size_t got = 1; got > 0 && start_.size() < kByteOrderMark.size();) {
      Status status = file_.read(head, kByteOrderMark.size() - start_.size(), &got);
      if (!status.ok()) {
        return status;
      }
      start_.append(head, got);
    }
    if (start_ == kByteOrderMark) {
      start_.clear();
    }
  }
  if (start_.empty()) {
    return file_.read(buffer, capacity, count);
  }
  *count = std::min(capacity, start_.size());
  // Held bytes go out as capacity allows: "abc" with room for 2 gives "ab", then "c", and only
  // then is the file read again.
  start_.copy(buffer, *count);
  start_.erase(0, *count);
  return Status::success();
}

Status read_values(TextReader& file, ConfigTable table, ConfigSources* sources) {
  sources->values.assign(table.size(), ValueSource{});
  std::size_t taken = 0;
  LineCounter counter;
  std::string_view line;
  while (taken < table.size() && file.next(&line)) {
    // Counted before the line feed is cut, which tells the counter that the line ends, and before
    // comments are skipped, since they are lines too.
    counter.count(line);
    if (!line.empty() && line.back() == '\n') {
      line.remove_suffix(1);
    }
    if (is_comment_line(line)) {
      continue;
    }
    sources->values[taken++] = {counter.line(), counter.piece(), std::string(line)};
  }
  sources->taken = static_cast<int>(taken);
  for (; taken < table.size(); ++taken) {
    sources->values[taken].as_read = table[taken].default_value;
  }
  return file.status();
}

Status read_config(TextReader& file, Config* config, ConfigSources* sources) {
  ConfigSources own;
  ConfigSources& read = sources != nullptr ? *sources : own;
  Status status = read_values(file, kConfigPositions, &read);
  // Runs after a failed read as well: the values not reached hold their defaults by then, and only
  // the status tells of the failure.
  for (const ConfigPosition& position : kConfigPositions) {
    store_config_value(*config, position,
                       read.values[static_cast<std::size_t>(position.number)].as_read);
  }
  return status;
}

}  // namespace quorveld
