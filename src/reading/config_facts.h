// The configuration, read once: as a run reads it, and, for a command that
// tells the sysop about the file, what its lines and bytes hold besides.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "input/config.h"
#include "input/config_reader.h"
#include "reading/observed_file.h"
#include "system/file_system.h"

namespace quorveld {

inline constexpr std::string_view kDefaultConfigPath = "QUORVELD.CFG";

// The configuration path a run takes from its arguments (without the
// program's name): the one argument, or the default with none or several.
std::string config_path_for(const std::vector<std::string>& arguments);

// With several arguments, the line for standard error that says the default
// is read all the same ("3 arguments given; a path with spaces needs quotes;
// reading QUORVELD.CFG"), since an unquoted path with a space is the usual
// cause; nothing otherwise.
std::optional<std::string> many_arguments_note(const std::vector<std::string>& arguments);

// The configuration is a few kilobytes at most: its reader's buffer.
inline constexpr std::size_t kConfigBufferSize = 4096;

struct LoadedConfig {
  std::string path;
  Config config;
  FileId id;
};

struct ConfigFacts {
  LoadedConfig loaded;  // as a run loads it
  Status status;        // a failure when it does not open or cannot be read to its end
  // Whether the file opened, though it may not have been read to its end.
  bool opened() const { return status.ok() || status.operation() != Operation::kOpenForReading; }
  ConfigSources sources;
  StoredBytes bytes;
  int lines = 0;  // lines of the file up to a Ctrl-Z
  // Every value line of the file (every piece of a long line), in order, as
  // far as the check needs them: the first kConfigValueCount are the run's
  // values, the rest show what a line too many above would have shifted.
  std::vector<ValueSource> value_lines;
  static constexpr std::size_t kValueLinesKept = 2 * kConfigValueCount + 8;
  // For each of them, the comment lines just before it, each without its
  // line end and followed by "\n": what tells a copied block of lines from
  // values that happen to repeat, and where a value was commented out.
  std::vector<std::string> comments_before;
  // The comment lines after the last of them, where the file ends first.
  std::string comments_at_end;
  // Where the value lines that hold nothing but blanks stand, all of them.
  std::vector<int> empty_value_lines;
  // Value lines after the last value, which a run never reads.
  int ignored_values = 0;
  int first_ignored_line = 0;
  // Where the file does not open: a file whose name differs only by case.
  std::string name_in_other_case;
};

// Reads the configuration at `path` into facts->loaded as a run does, in the
// one opening of the file, and, when `survey`, everything else *facts holds:
// where each value stood, and the lines and bytes of the whole file.
void read_config_facts(FileSystem& files, const std::string& path, bool survey, ConfigFacts* facts);

}  // namespace quorveld
