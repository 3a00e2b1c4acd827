// The console of the machine the program runs on: a terminal view when
// standard output is a terminal, the plain-text view otherwise.
#pragma once

#include <memory>

#include "platform/console.h"

namespace quorveld {

std::unique_ptr<Console> open_native_console();

}  // namespace quorveld
