// The three bulletins, in the order a run opens and writes them, one entry
// each: what it is called, where the configuration names its file, the
// terminal it is made for and its writer. Everything else the program knows
// of a bulletin is made from its entry: the run's status text, the check's
// words, the preview's picture and texts. The run, the check and the preview
// all go through this one list, and an entry cannot leave out a fact.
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

// What shows a bulletin to a caller, which decides how the preview draws it
// and what the check looks for in it.
enum class Terminal {
  kAnsi,  // rows of text for 80 columns, which an ANSI terminal shows
  kRip,   // RIPscrip commands, which a RIPscrip terminal draws
};

// The whole file's bytes.
using BulletinWriter = std::string (*)(const Config& config, const LogStats& stats,
                                       const CentredFields& fields);

struct BulletinKind {
  // Every fact must be given: an entry cannot be left half empty.
  constexpr BulletinKind(std::string_view name, ConfigValue path_value, Terminal terminal,
                         BulletinWriter write)
      : name(name), path_value(path_value), terminal(terminal), write(write) {}

  // The file's path as the configuration gives it.
  const std::string& path_in(const Config& config) const {
    return config.*kConfigPositions[path_value].text;
  }

  std::string_view name;   // "ANSI": "the ANSI bulletin"
  ConfigValue path_value;  // the configuration value that holds its path
  Terminal terminal;
  BulletinWriter write;
};

inline constexpr auto kBulletins = std::to_array<BulletinKind>({
    {"ANSI", kAnsiPathValue, Terminal::kAnsi, write_ansi_bulletin},
    {"ASCII", kAsciiPathValue, Terminal::kAnsi, write_ascii_bulletin},
    {"RIP", kRipPathValue, Terminal::kRip,
     [](const Config& config, const LogStats& stats, const CentredFields&) {
       // The RIP bulletin has no use for the centred fields.
       return write_rip_bulletin(config, stats);
     }},
});

// Each bulletin has a name and a path value of its own, and no bulletin's
// path is the log's. The check names the path values through this list, so
// they may stand anywhere in the table. The writer is asked for by the
// constructor; whether a function's address is null is no constant under
// the sanitizers, so it is not asked here.
constexpr bool bulletins_are_complete() {
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    const BulletinKind& bulletin = kBulletins[k];
    if (bulletin.name.empty() || kConfigPositions[bulletin.path_value].kind != ValueKind::kPath ||
        bulletin.path_value == kLogPathValue) {
      return false;
    }
    for (std::size_t earlier = 0; earlier < k; ++earlier) {
      if (kBulletins[earlier].name == bulletin.name ||
          kBulletins[earlier].path_value == bulletin.path_value) {
        return false;
      }
    }
  }
  return true;
}
static_assert(bulletins_are_complete());

}  // namespace quorveld
