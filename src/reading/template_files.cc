/*
 * Turns the configuration's template settings into lists a run can work through: which values name
 * a template, which extra bulletins there are, and what each template file holds. Values and pairs
 * are tied by arithmetic: from kFirstPairValue on, each pair takes two values, its template and
 * then its path. A template that fails to open or read is returned with its status rather than
 * stopping the others.
 */
#include "reading/template_files.h"

#include <memory>

#include "base/ascii_case.h"
#include "input/config_positions.h"

namespace quorveld {
namespace {

bool names_a_rip_file(const std::string& path) {
  // The length is tested first, since the subtraction would wrap round for a shorter path.
  constexpr std::string_view kRipEnding = ".RIP";
  return path.size() >= kRipEnding.size() &&
         upper_case(std::string_view(path).substr(path.size() - kRipEnding.size())) == kRipEnding;
}

// Reads all of `file` into *bytes, failing once it holds more than
// kLargestTemplate bytes.
Status read_whole(InputFile& file, const std::string& path, std::string* bytes) {
  char buffer[16384];
  // Starts at 1 only to enter the loop; a read that brings nothing ends it.
  for (std::size_t count = 1; count > 0;) {
    Status read = file.read(buffer, sizeof buffer, &count);
    if (!read.ok()) {
      return Status::failure(Operation::kRead, path, read.reason());
    }
    bytes->append(buffer, count);
    // Tested after each piece, so an oversized file costs at most one buffer beyond the limit,
    // while exactly 1 MiB passes.
    if (bytes->size() > kLargestTemplate) {
      bytes->clear();
      return Status::failure(Operation::kRead, path,
                             "it is larger than 1 MiB, which no template may be");
    }
  }
  return Status::success();
}

}  // namespace

// `value` must be one that has a template slot, since the slot is used as an index unchecked.
const std::string& templated_path(const Config& config, int value) {
  return config.templates.values[static_cast<std::size_t>(
      kConfigPositions[static_cast<std::size_t>(value)].template_slot)];
}

TemplateFacts read_template(FileSystem& files, int value, const std::string& path) {
  TemplateFacts facts;
  facts.value = value;
  facts.path = path;
  std::unique_ptr<InputFile> file;
  facts.status = files.open_template(path, &file);
  if (!facts.status.ok()) {
    return facts;
  }
  facts.id = file->id();
  // Refuses by the stated size before reading anything; read_whole() still counts, as a file may
  // bring more than that size.
  if (file->size() > kLargestTemplate) {
    facts.status = Status::failure(Operation::kRead, path,
                                   "it is larger than 1 MiB, which no template may be");
    return facts;
  }
  facts.status = read_whole(*file, path, &facts.bytes);
  return facts;
}

std::vector<ExtraBulletin> extra_bulletins(const Config& config) {
  std::vector<ExtraBulletin> extras;
  const TemplatePaths& paths = config.templates;
  for (std::size_t pair = 0; pair < paths.pairs_read(); ++pair) {
    // A skipped pair keeps its number: with NONE in pair 0, the bulletin of pair 1 is still "extra
    // bulletin 2".
    if (paths.pair_bulletin(pair) == kNone) {
      continue;
    }
    ExtraBulletin extra;
    extra.pair = pair;
    extra.path = paths.pair_bulletin(pair);
    extra.template_value = kFirstPairValue + 2 * static_cast<int>(pair);
    extra.template_path = paths.pair_template(pair);
    if (names_a_rip_file(extra.template_path)) {
      extra.drawing = Drawing::kRipscrip;
      extra.escape = ValueEscape::kRip;
    }
    extras.push_back(std::move(extra));
  }
  return extras;
}

std::vector<int> template_values(const Config& config) {
  std::vector<int> values;
  // One past the last value: two pairs end at kFirstPairValue + 4, and none leaves only the
  // built-in bulletins' values.
  const int pairs_end = kFirstPairValue + 2 * static_cast<int>(config.templates.pairs_read());
  for (int value = kAnsiTemplateValue; value < pairs_end; ++value) {
    const ConfigPosition& position = kConfigPositions[static_cast<std::size_t>(value)];
    // The kind is tested first, so that templated_path() is asked only about template values.
    if (position.kind == ValueKind::kTemplate && templated_path(config, value) != kNone) {
      values.push_back(value);
    }
  }
  return values;
}

}  // namespace quorveld
