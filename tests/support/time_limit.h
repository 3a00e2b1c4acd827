// How long a test waits for a program it started before it stops it and
// fails: far longer than any run takes, so that only a hang reaches it, and
// short enough that the hang is told in seconds. Under an emulator (QEMU,
// Wine) everything runs many times slower.
#pragma once

#include <chrono>
#include <string_view>

namespace quorveld::testing_support {

inline constexpr std::chrono::seconds kProgramTimeLimit{
    std::string_view(QUORVELD_EMULATOR).empty() ? 20 : 120};

}  // namespace quorveld::testing_support
