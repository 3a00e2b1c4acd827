#include "input/config_reader.h"

#include <string_view>

#include "input/decimal.h"

namespace quorveld {
namespace {

constexpr int kFirstColourLine = 6;

std::string* text_field(Config& config, int index) {
  switch (index) {
    case 0:
      return &config.title1;
    case 1:
      return &config.title2;
    case 2:
      return &config.log_path;
    case 3:
      return &config.ansi_path;
    case 4:
      return &config.ascii_path;
    case 5:
      return &config.rip_path;
    case 42:
      return &config.top_text;
    case 43:
      return &config.bottom_text;
    default:
      return nullptr;
  }
}

void store(Config& config, int index, std::string_view value) {
  if (std::string* field = text_field(config, index)) {
    if (index <= 1 && value.size() > Config::kTitleLimit) {
      value = value.substr(0, Config::kTitleLimit);
    }
    field->assign(value);
    return;
  }
  config.colours.values[index - kFirstColourLine] = parse_decimal_16(value);
}

}  // namespace

Status read_config(TextReader& file, Config* config) {
  int taken = 0;
  std::string_view line;
  while (taken < kConfigValueLines && file.next(&line)) {
    if (!line.empty() && line.back() == '\n') {
      line.remove_suffix(1);
    }
    if (!line.empty() && line.front() == ';') {
      continue;
    }
    store(*config, taken, line);
    ++taken;
  }
  return file.status();
}

}  // namespace quorveld
