// The three bulletins, in the order a run opens and writes them: what each is
// called, where the configuration names its file, and its writer. The run,
// the check and the preview all go through this one list.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "bulletins/ansi_bulletin.h"
#include "bulletins/ascii_bulletin.h"
#include "bulletins/centred_fields.h"
#include "bulletins/rip_bulletin.h"
#include "input/config.h"
#include "input/config_positions.h"
#include "input/log_stats.h"

namespace quorveld {

struct BulletinKind {
  std::string_view name;  // "ANSI", "ASCII", "RIP"
  std::string Config::*path;
  int value;  // the configuration value that holds the path
  // The whole file's bytes; the RIP bulletin has no use for the centred
  // fields.
  std::string (*write)(const Config& config, const LogStats& stats, const CentredFields& fields);
};

inline constexpr std::array<BulletinKind, 3> kBulletins = {{
    {"ANSI", &Config::ansi_path, kAnsiPathValue, write_ansi_bulletin},
    {"ASCII", &Config::ascii_path, kAsciiPathValue, write_ascii_bulletin},
    {"RIP", &Config::rip_path, kRipPathValue,
     [](const Config& config, const LogStats& stats, const CentredFields&) {
       return write_rip_bulletin(config, stats);
     }},
}};

}  // namespace quorveld
