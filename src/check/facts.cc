#include "check/facts.h"

#include <memory>
#include <utility>
#include <vector>

#include "bulletins/bulletin_list.h"
#include "check/near_names.h"
#include "check/words.h"
#include "input/log_scanner.h"
#include "input/text_file.h"
#include "run/bulletin_target.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

// Passes a file's bytes on to the text reader and notes what they hold on the
// way, which the reader itself hides: its size, its first bytes, and where a
// Ctrl-Z ends the data.
class ObservedFile final : public InputFile {
 public:
  explicit ObservedFile(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}

  Status read(char* buffer, std::size_t capacity, std::size_t* count) override {
    Status status = file_->read(buffer, capacity, count);
    note(std::string_view(buffer, *count));
    return status;
  }

  // Reads on past where the text reader stopped, only to count the bytes.
  Status read_to_end() {
    char buffer[4096];
    for (;;) {
      std::size_t count = 0;
      Status status = read(buffer, sizeof buffer, &count);
      if (!status.ok() || count == 0) {
        return status;
      }
    }
  }

  const StoredBytes& bytes() const { return bytes_; }
  FileId id() const override { return file_->id(); }
  std::uint64_t size() const override { return file_->size(); }
  // Whether the file has an end to read on to: a regular file has, a
  // device may have none.
  bool regular() const { return file_->positional(); }

 private:
  void note(std::string_view bytes) {
    if (bytes_.head.size() < StoredBytes::kHeadSize) {
      bytes_.head.append(bytes.substr(0, StoredBytes::kHeadSize - bytes_.head.size()));
    }
    std::size_t ctrl_z = bytes.find(kCtrlZ);
    if (bytes_.ctrl_z_at == StoredBytes::kNoCtrlZ && ctrl_z != std::string_view::npos) {
      bytes_.ctrl_z_at = bytes_.size + ctrl_z;
    }
    bytes_.size += bytes.size();
  }

  std::unique_ptr<InputFile> file_;
  StoredBytes bytes_;
};

// Counts the file's lines and the value lines a run never reaches, and notes
// the stored bytes. A second reading of the file, independent of the run's.
void survey_config(FileSystem& files, ConfigFacts& facts) {
  std::unique_ptr<InputFile> file;
  if (!files.open_config(facts.loaded.path, &file).ok()) {
    return;
  }
  ObservedFile observed(std::move(file));
  WithoutByteOrderMark text(observed);
  TextReader reader(text, kConfigBufferSize);
  LineCounter counter;
  int values = 0;
  std::string comments;
  std::string_view piece;
  while (reader.next(&piece)) {
    counter.count(piece);
    bool kept = facts.value_lines.size() < ConfigFacts::kValueLinesKept;
    std::string_view text = piece.ends_with('\n') ? piece.substr(0, piece.size() - 1) : piece;
    if (is_comment_line(piece)) {
      comments += kept ? std::string(text) + "\n" : "";
      continue;
    }
    if (without_blanks(text).empty()) {
      facts.empty_value_lines.push_back(counter.line());
    }
    if (kept) {
      facts.value_lines.push_back({counter.line(), counter.piece(), std::string(text)});
      facts.comments_before.push_back(std::move(comments));
      comments.clear();
    }
    if (++values > kConfigValueCount && facts.ignored_values++ == 0) {
      facts.first_ignored_line = counter.line();
    }
  }
  facts.comments_at_end = std::move(comments);
  facts.lines = counter.line();
  if (reader.status().ok() && observed.regular()) {
    // A run never reads past where the reader stopped, so a failure there is
    // no finding; it only leaves the count of stored bytes short.
    static_cast<void>(observed.read_to_end());
  }
  facts.bytes = observed.bytes();
  if (!observed.regular() && facts.bytes.ctrl_z_at != StoredBytes::kNoCtrlZ) {
    facts.bytes.size = facts.bytes.ctrl_z_at + 1;  // what came after it was never the log's
  }
}

void read_log(FileSystem& files, const std::string& path, const DateRange& dates, LogFacts& facts) {
  facts.switched_off = path == kNone;
  if (facts.switched_off) {
    return;
  }
  PathInfo info;
  if (files.inspect(path, &info).ok() && info.kind == PathInfo::Kind::kOther) {
    facts.other_kind = info.other_kind;
    facts.unread = info.stream;
  }
  if (facts.unread) {
    return;
  }
  std::unique_ptr<InputFile> file;
  facts.opened = files.open_log(path, &file);
  if (!facts.opened.ok()) {
    facts.name_in_other_case = files.name_in_other_case(path);
    facts.near_name = facts.name_in_other_case.empty() ? near_name(files, path) : "";
    facts.name_here = name_here(files, path);
    return;
  }
  facts.id = file->id();
  ObservedFile observed(std::move(file));
  TextReader reader(observed);
  facts.read = scan_log_days(
      reader, [](std::int64_t) {}, DaySettings{1, dates}, &facts.stats, &facts.days);
  if (facts.read.ok() && observed.regular()) {
    // As for the configuration: past the data, a failure only shortens the
    // count of stored bytes. A device has no end to count to.
    static_cast<void>(observed.read_to_end());
  }
  facts.bytes = observed.bytes();
  if (!observed.regular() && facts.bytes.ctrl_z_at != StoredBytes::kNoCtrlZ) {
    facts.bytes.size = facts.bytes.ctrl_z_at + 1;  // what came after it was never the log's
  }
}

// The files a run reads, as the bulletins may not be them; the log has an
// id only where it opened.
std::vector<TakenFile> read_files(const CheckFacts& facts) {
  std::optional<FileId> log_id;
  if (!facts.log.switched_off && !facts.log.unread && facts.log.opened.ok()) {
    log_id = facts.log.id;
  }
  return files_a_run_reads(facts.config.loaded, log_id);
}

void look_at_bulletins(FileSystem& files, CheckFacts& facts) {
  const Config& config = facts.config.loaded.config;
  const auto forecasts = forecast_bulletins(files, config, facts.log.stats, read_files(facts));
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    BulletinFacts& bulletin = facts.bulletins[k];
    bulletin.kind = &kBulletins[k];
    bulletin.path = kBulletins[k].path_in(config);
    bulletin.outcome = forecasts[k].outcome;
    bulletin.trouble = forecasts[k].trouble;
    bulletin.reason = forecasts[k].reason;
    bulletin.in_place = forecasts[k].in_place;
    bulletin.in_place_cause = forecasts[k].in_place_cause;
    bulletin.bytes = forecasts[k].bytes;
    bulletin.room = forecasts[k].room;
    bulletin.blocks_held = forecasts[k].blocks_held;
    if (bulletin.outcome == BulletinOutcome::kCreated) {
      bulletin.name_in_other_case = files.name_in_other_case(bulletin.path);
      bulletin.near_name =
          bulletin.name_in_other_case.empty() ? near_name(files, bulletin.path) : "";
    }
  }
}

// The folder of the configuration, where a run started in `start_folder`
// would not take it for its own; empty otherwise.
std::string config_folder(FileSystem& files, const std::string& path,
                          const std::string& start_folder) {
  std::size_t cut = path.find_last_of(backslash_separates_folders() ? "/\\" : "/");
  if (cut == std::string::npos || start_folder.empty()) {
    return "";
  }
  bool drive = cut == 2 && path[1] == ':';
  std::string folder = path.substr(0, cut == 0 || drive ? cut + 1 : cut);
  if (!is_absolute_path(folder)) {
    folder = path_in_folder(start_folder, folder);
  }
  const std::string probe = "QUORVELD.CFG";
  return files.path_key(path_in_folder(folder, probe)) ==
                 files.path_key(path_in_folder(start_folder, probe))
             ? ""
             : folder;
}

}  // namespace

void look_beside_the_configuration(FileSystem& files, CheckFacts& facts) {
  facts.config_folder = config_folder(files, facts.config.loaded.path, facts.start_folder);
  if (facts.config_folder.empty() || !facts.config.status.ok()) {
    return;
  }
  auto beside = [&](const std::string& path) {
    PathInfo info;
    return !path.empty() && path != kNone && !is_absolute_path(path) &&
           files.inspect(path_in_folder(facts.config_folder, path), &info).ok() &&
           info.kind == PathInfo::Kind::kFile;
  };
  facts.log.beside_config = !facts.log.switched_off && !facts.log.opened.ok() &&
                            beside(facts.config.loaded.config.log_path);
  for (BulletinFacts& bulletin : facts.bulletins) {
    bool not_found = bulletin.outcome == BulletinOutcome::kCreated ||
                     (bulletin.outcome == BulletinOutcome::kFails &&
                      bulletin.trouble == BulletinTrouble::kNoFolder);
    bulletin.beside_config = not_found && beside(bulletin.path);
  }
}

CheckFacts gather_facts(FileSystem& files, const std::string& config_path, const DateRange& dates) {
  CheckFacts facts;
  ConfigFacts& config = facts.config;
  config.status = load_config(files, config_path, &config.loaded, &config.sources);
  if (!config.status.ok()) {
    if (!config.opened()) {
      config.name_in_other_case = files.name_in_other_case(config_path);
    }
    return facts;
  }
  survey_config(files, config);
  read_log(files, config.loaded.config.log_path, dates, facts.log);
  look_at_bulletins(files, facts);
  return facts;
}

}  // namespace quorveld
