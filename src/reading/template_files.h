// The sysop's templates a configuration names, each read whole in one
// opening, and the extra bulletins they fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "bulletins/bulletin_list.h"
#include "bulletins/value_escape.h"
#include "input/config.h"
#include "system/file_system.h"

namespace quorveld {

// A template larger than this is no screen a caller waits for: the run
// fails before it touches any bulletin.
inline constexpr std::uint64_t kLargestTemplate = std::uint64_t{1} << 20;

// A template the configuration names.
struct TemplateFacts {
  int value = -1;  // the configuration value that names it
  std::string path;
  // Why it cannot be filled: it does not open (missing, a folder, no
  // permission), cannot be read, or is larger than kLargestTemplate.
  Status status;
  std::optional<FileId> id;  // where it opened
  std::string bytes;         // its whole content, where it was read
};

// Reads the template that value `value` names at `path`, whole, in one
// opening.
TemplateFacts read_template(FileSystem& files, int value, const std::string& path);

// An extra bulletin: pair `pair` (from 0) of the configuration, the file its
// template fills.
struct ExtraBulletin {
  std::size_t pair = 0;
  std::string path;
  int template_value = -1;  // the value naming its template
  std::string template_path;
  // A template whose name ends in ".RIP" (in any case) holds RIPscrip
  // commands: its values are escaped as the RIP bulletin's texts are.
  Drawing drawing = Drawing::kTextRows;
  ValueEscape escape = ValueEscape::kNone;

  int path_value() const { return template_value + 1; }
  // "extra bulletin 1"
  std::string name() const { return "extra bulletin " + std::to_string(pair + 1); }
};

// The extra bulletins of `config`: each pair before the first of NONE and
// NONE whose bulletin is not NONE.
std::vector<ExtraBulletin> extra_bulletins(const Config& config);

// The values that name a template, in order: the built-in bulletins' and
// those of the pairs before the first of NONE and NONE, each that is not NONE.
std::vector<int> template_values(const Config& config);

// The path value `value` names in Config::templates.
const std::string& templated_path(const Config& config, int value);

}  // namespace quorveld
