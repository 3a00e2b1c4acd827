// The three bulletins, in the order a run opens and writes them, one entry
// each: what it is called, where the configuration names its file, how a
// terminal draws it, how its texts are written into it and its writer, which
// draws it from the run's named fields. Everything else the program knows of
// a bulletin is made from its entry: the run's status text, the check's
// words, the preview's picture and texts. The run, the check and the preview
// all go through this one list, and an entry cannot leave out a fact.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "bulletins/ansi_bulletin.h"
#include "bulletins/ascii_bulletin.h"
#include "bulletins/named_fields.h"
#include "bulletins/rip_bulletin.h"
#include "bulletins/value_escape.h"
#include "input/config.h"
#include "input/config_positions.h"

namespace quorveld {

// How a caller's terminal draws a bulletin, as the preview draws it too.
enum class Drawing {
  kTextRows,  // rows of text for 80 columns, which an ANSI terminal shows
  kRipscrip,  // RIPscrip commands, which a RIPscrip terminal draws
};

// The whole file's bytes.
using BulletinWriter = std::string (*)(const NamedFields& fields);

struct BulletinKind {
  // Every fact must be given: an entry cannot be left half empty.
  constexpr BulletinKind(std::string_view name, ConfigValue path_value, Drawing drawing,
                         ValueEscape escape, BulletinWriter write)
      : name(name), path_value(path_value), drawing(drawing), escape(escape), write(write) {}

  // The file's path as the configuration gives it.
  const std::string& path_in(const Config& config) const {
    return config.*kConfigPositions[path_value].text;
  }

  std::string_view name;   // "ANSI": "the ANSI bulletin"
  ConfigValue path_value;  // the configuration value that holds its path
  Drawing drawing;
  ValueEscape escape;
  BulletinWriter write;
};

inline constexpr auto kBulletins = std::to_array<BulletinKind>({
    {"ANSI", kAnsiPathValue, Drawing::kTextRows, ValueEscape::kNone, write_ansi_bulletin},
    {"ASCII", kAsciiPathValue, Drawing::kTextRows, ValueEscape::kNone, write_ascii_bulletin},
    {"RIP", kRipPathValue, Drawing::kRipscrip, ValueEscape::kRip, write_rip_bulletin},
});

// Each bulletin has a name and a path value of its own, and no bulletin's
// path is the log's. The check names the path values through this list, so
// they may stand anywhere in the table. A bulletin of RIPscrip commands, and
// only one, escapes its texts as those commands need. The writer is asked
// for by the constructor; whether a function's address is null is no
// constant under the sanitizers, so it is not asked here.
constexpr bool bulletins_are_complete() {
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    const BulletinKind& bulletin = kBulletins[k];
    if (bulletin.name.empty() || kConfigPositions[bulletin.path_value].kind != ValueKind::kPath ||
        bulletin.path_value == kLogPathValue ||
        (bulletin.drawing == Drawing::kRipscrip) != (bulletin.escape == ValueEscape::kRip)) {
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
