/*
 * Refuses a bulletin path that would write over a file already in use: the configuration, the log,
 * or another bulletin. The comparison rests on a list of taken files, with file ids deciding where
 * both are known and path keys otherwise. open_checked_bulletin applies it around a real open,
 * once to what the path shows and once to the opened file. forecast_bulletins opens nothing: it
 * works from what inspect reports, and adds each bulletin to the list so that later ones are held
 * against it.
 */
#include "run/bulletin_target.h"

#include <vector>

namespace quorveld {
namespace {

std::string reason_for(const TakenFile& file) {
  switch (file.role) {
    case TakenFile::Role::kConfig:
      return "it is the configuration file " + file.path;
    case TakenFile::Role::kLog:
      return "it is the log " + file.path;
    case TakenFile::Role::kBulletin:
      // Leaves the switch for the return below, which also covers a value outside the enumeration.
      break;
  }
  return "it is the same file as the bulletin " + file.path;
}

bool is_same_file(FileSystem& files, const std::string& path, const std::optional<FileId>& id,
                  const TakenFile& file) {
  // Ids catch one file reached by two different paths. A missing file has no id, so two bulletins
  // aimed at the same missing path can be matched only by their path keys.
  if (id && file.id) {
    return *id == *file.id;
  }
  return files.path_key(path) == files.path_key(file.path);
}

}  // namespace

std::optional<std::string> why_not_a_bulletin(FileSystem& files, const std::string& path,
                                              const std::optional<FileId>& id,
                                              std::span<const TakenFile> taken) {
  for (const TakenFile& file : taken) {
    if (is_same_file(files, path, id, file)) {
      return reason_for(file);
    }
  }
  return std::nullopt;
}

Status open_checked_bulletin(FileSystem& files, const std::string& path,
                             std::span<const TakenFile> taken,
                             std::unique_ptr<BulletinFile>* bulletin) {
  PathInfo info;
  // Refuses a known clash before the file is opened at all. A failed look is not reported here,
  // since the open that follows gives its own status.
  if (files.inspect(path, &info).ok() && info.kind != PathInfo::Kind::kMissing) {
    if (std::optional<std::string> reason =
            why_not_a_bulletin(files, path, file_id_of(info), taken)) {
      return Status::failure(Operation::kOpenForWriting, path, *reason);
    }
  }
  Status opened = files.open_bulletin(path, bulletin);
  if (!opened.ok()) {
    return opened;
  }
  // The open file's own id is checked as well: a path that was missing, or could not be inspected,
  // had no id to compare before.
  if (std::optional<std::string> reason =
          why_not_a_bulletin(files, path, (*bulletin)->id(), taken)) {
    // Lets go of the file, so that a caller who gets this failure holds no bulletin.
    bulletin->reset();
    return Status::failure(Operation::kOpenForWriting, path, *reason);
  }
  return Status::success();
}

std::vector<TakenFile> files_a_run_reads(const LoadedConfig& config,
                                         const std::optional<FileId>& log_id) {
  std::vector<TakenFile> read = {{TakenFile::Role::kConfig, config.path, config.id}};
  // A log that is switched off takes no file, so it gets no entry.
  if (config.config.log_path != kNone) {
    read.push_back({TakenFile::Role::kLog, config.config.log_path, log_id});
  }
  return read;
}

std::optional<FileId> file_id_of(const PathInfo& info) {
  // A folder or a missing path yields no id, which sends is_same_file to the path keys.
  if (info.kind == PathInfo::Kind::kFile || info.kind == PathInfo::Kind::kOther) {
    return info.id;
  }
  return std::nullopt;
}

namespace {

BulletinForecast fails(BulletinTrouble trouble, std::string reason) {
  return {BulletinOutcome::kFails, trouble, std::move(reason), ""};
}

// Why opening the bulletin at `path` for writing would fail, if it would.
BulletinForecast trouble_of(FileSystem& files, const std::string& path, const PathInfo& info,
                            std::span<const TakenFile> taken) {
  if (path.empty()) {
    return fails(BulletinTrouble::kEmptyPath, "the path is empty");
  }
  if (info.kind == PathInfo::Kind::kFolder) {
    return fails(BulletinTrouble::kFolder, "it is a folder");
  }
  // Missing alone is no trouble: in a folder that exists, the forecast ends below as kCreated.
  if (info.kind == PathInfo::Kind::kMissing && !info.folder_exists) {
    return fails(BulletinTrouble::kNoFolder, "its folder does not exist");
  }
  if (std::optional<std::string> reason =
          why_not_a_bulletin(files, path, file_id_of(info), taken)) {
    return fails(BulletinTrouble::kTaken, *reason);
  }
  if (!info.write_refusal.empty()) {
    return fails(BulletinTrouble::kNotWritable, info.write_refusal);
  }
  return {info.kind == PathInfo::Kind::kMissing ? BulletinOutcome::kCreated
                                                : BulletinOutcome::kOverwritten,
          BulletinTrouble::kNone, "", info.in_place_reason};
}

}  // namespace

std::array<BulletinForecast, kBulletins.size()> forecast_bulletins(
    FileSystem& files, const Config& config, std::span<const TakenFile> read) {
  std::array<BulletinForecast, kBulletins.size()> forecasts;
  std::vector<TakenFile> taken(read.begin(), read.end());
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    const std::string& path = kBulletins[k].path_in(config);
    // A bulletin that is switched off keeps its default forecast, so index k still means
    // kBulletins[k] for the caller.
    if (path == kNone) {
      continue;
    }
    PathInfo info;
    Status looked = files.inspect(path, &info);
    forecasts[k] = looked.ok() ? trouble_of(files, path, info, taken)
                               : fails(BulletinTrouble::kCannotLook, looked.reason());
    // Added whatever its own forecast was. If the first and third bulletins name the same new
    // file, the first is kCreated and the third kTaken.
    taken.push_back({TakenFile::Role::kBulletin, path, file_id_of(info)});
  }
  return forecasts;
}

}  // namespace quorveld
