// The preview of a build made without libansilove and libgd.
#include "platform/standard_error.h"
#include "run/preview_command.h"

namespace quorveld {

int run_preview_command(const std::vector<std::string>&) {
  write_standard_error("quorveld: this build has no preview (libansilove not found)\n");
  return 2;
}

}  // namespace quorveld
