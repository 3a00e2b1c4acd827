#include "input/config_reader.h"

#include <algorithm>
#include <string_view>

#include "input/decimal.h"

namespace quorveld {

void store_config_value(Config& config, const ConfigPosition& position, std::string_view value) {
  if (position.text == nullptr) {
    config.colours.values[position.number - kFirstColourValue] = parse_decimal_16(value);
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
  start_.copy(buffer, *count);
  start_.erase(0, *count);
  return Status::success();
}

Status read_config(TextReader& file, Config* config, ConfigSources* sources) {
  int taken = 0;
  LineCounter counter;
  std::string_view line;
  while (taken < kConfigValueCount && file.next(&line)) {
    if (sources != nullptr) {
      counter.count(line);
    }
    if (!line.empty() && line.back() == '\n') {
      line.remove_suffix(1);
    }
    if (is_comment_line(line)) {
      continue;
    }
    store_config_value(*config, kConfigPositions[static_cast<std::size_t>(taken)], line);
    if (sources != nullptr) {
      sources->values[static_cast<std::size_t>(taken)] = {counter.line(), counter.piece(),
                                                          std::string(line)};
      sources->taken = taken + 1;
    }
    ++taken;
  }
  return file.status();
}

}  // namespace quorveld
