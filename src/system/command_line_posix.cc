#include "system/command_line.h"

namespace quorveld {

bool is_help_option(std::string_view argument) {
  return argument == "-h" || argument == "--help";
}

const std::string_view kHelpOptionsHelp = "  -h, --help   show this help and exit\n";

Status command_line_arguments(int argc, char** argv, std::vector<std::string>* arguments) {
  arguments->assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Status::success();
}

}  // namespace quorveld
