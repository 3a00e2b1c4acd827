#include "system/command_line.h"

namespace quorveld {

std::span<const std::string_view> help_spellings() {
  static constexpr std::string_view kSpellings[] = {"-h", "--help"};
  return kSpellings;
}

Status command_line_arguments(int argc, char** argv, std::vector<std::string>* arguments) {
  arguments->assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Status::success();
}

}  // namespace quorveld
