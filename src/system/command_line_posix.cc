#include "system/command_line.h"

namespace quorveld {

bool command_line_arguments(int argc, char** argv, std::vector<std::string>* arguments,
                            std::string*) {
  arguments->assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  return true;
}

}  // namespace quorveld
