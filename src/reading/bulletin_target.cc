#include "reading/bulletin_target.h"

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
      break;
  }
  return "it is the same file as the bulletin " + file.path;
}

bool is_same_file(FileSystem& files, const std::string& path, const std::optional<FileId>& id,
                  const TakenFile& file) {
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
  if (std::optional<std::string> reason =
          why_not_a_bulletin(files, path, (*bulletin)->id(), taken)) {
    bulletin->reset();
    return Status::failure(Operation::kOpenForWriting, path, *reason);
  }
  return Status::success();
}

std::vector<TakenFile> files_a_run_reads(const LoadedConfig& config,
                                         const std::optional<FileId>& log_id) {
  std::vector<TakenFile> read = {{TakenFile::Role::kConfig, config.path, config.id}};
  if (config.config.log_path != kNone) {
    read.push_back({TakenFile::Role::kLog, config.config.log_path, log_id});
  }
  return read;
}

std::optional<FileId> file_id_of(const PathInfo& info) {
  if (info.kind == PathInfo::Kind::kFile || info.kind == PathInfo::Kind::kOther) {
    return info.id;
  }
  return std::nullopt;
}

namespace {

BulletinForecast fails(BulletinTrouble trouble, std::string reason) {
  BulletinForecast failed;
  failed.outcome = BulletinOutcome::kFails;
  failed.trouble = trouble;
  failed.reason = std::move(reason);
  return failed;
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
  BulletinForecast forecast;
  forecast.outcome = info.kind == PathInfo::Kind::kMissing ? BulletinOutcome::kCreated
                                                           : BulletinOutcome::kOverwritten;
  forecast.in_place = info.in_place_reason;
  return forecast;
}

// The room a run's staged files leave on each file system, as it stages the
// bulletins one after the other: last night's stay until all are in.
class RoomLeft {
 public:
  // The room left on `room`'s file system, its free figures taken from
  // `room` the first time it is met.
  BulletinOutlook::Room& on(const BulletinOutlook::Room& room) {
    for (BulletinOutlook::Room& left : left_) {
      if (left.device == room.device) {
        return left;
      }
    }
    return left_.emplace_back(room);
  }

 private:
  std::vector<BulletinOutlook::Room> left_;
};

std::uint64_t blocks_for(std::uint64_t bytes, std::uint64_t block_size) {
  return (bytes + block_size - 1) / block_size;
}

// Whether a staged file of tonight's bytes fits in `left`, which it then
// takes.
bool stage_in(BulletinOutlook::Room& left, std::uint64_t bytes) {
  std::uint64_t blocks = blocks_for(bytes, left.block_size);
  if (left.free_inodes == 0 || blocks > left.free_blocks) {
    return false;
  }
  left.free_blocks -= blocks;
  left.free_inodes -= left.free_inodes == UINT64_MAX ? 0 : 1;
  return true;
}

// Whether tonight's bytes fit where the bulletin stands, in the blocks it
// holds and those `left`, which the rest then takes.
bool overwrite_in(BulletinOutlook::Room& left, std::uint64_t bytes, std::uint64_t held) {
  std::uint64_t blocks = blocks_for(bytes, left.block_size);
  std::uint64_t more = blocks > held ? blocks - held : 0;
  if (more > left.free_blocks) {
    return false;
  }
  left.free_blocks -= more;
  return true;
}

// A failure for want of room, which keeps the figures it was judged by.
void fail_for_room(BulletinForecast* forecast, std::string reason) {
  forecast->outcome = BulletinOutcome::kFails;
  forecast->trouble = BulletinTrouble::kNoRoom;
  forecast->reason = std::move(reason);
}

// What only trying tells, in the order a run meets it: a holder when it
// opens the bulletin; then, as it stages it, no room for a staged file, or
// a file system that cannot give one what the bulletin has (that file is
// then removed again), either of which makes it write in place; then a
// record lock, which a write in place takes; last the room for writing in
// place.
void look_ahead(FileSystem& files, const std::string& path, RoomLeft& rooms,
                BulletinForecast* forecast) {
  BulletinOutlook outlook;
  files.look_ahead(path, &outlook);
  if (!outlook.held.empty()) {
    *forecast = fails(BulletinTrouble::kHeld, outlook.held);
    return;
  }
  const bool missing = forecast->outcome == BulletinOutcome::kCreated;
  if (!forecast->in_place.empty()) {
    forecast->in_place_cause = InPlaceCause::kTheFile;
  }
  BulletinOutlook::Room* left = outlook.room.known ? &rooms.on(outlook.room) : nullptr;
  if (left != nullptr) {
    forecast->room = *left;
    forecast->blocks_held = outlook.blocks_held;
  }
  if (forecast->in_place.empty()) {
    BulletinOutlook::Room before = left != nullptr ? *left : BulletinOutlook::Room();
    if (left != nullptr && !stage_in(*left, forecast->bytes)) {
      if (missing) {
        fail_for_room(forecast, no_room_reason(left->full));
        return;
      }
      forecast->in_place = no_room_reason(left->full);
      forecast->in_place_cause = InPlaceCause::kNoRoom;
    } else if (!outlook.new_file_refusal.empty()) {
      if (left != nullptr) {
        *left = before;
      }
      forecast->in_place = outlook.new_file_refusal;
      forecast->in_place_cause = InPlaceCause::kFileSystem;
    }
  }
  if (forecast->in_place.empty()) {
    return;
  }
  if (!outlook.held_in_place.empty()) {
    *forecast = fails(BulletinTrouble::kHeld, outlook.held_in_place);
    return;
  }
  if (left != nullptr && !overwrite_in(*left, forecast->bytes, outlook.blocks_held)) {
    fail_for_room(forecast, left->full);
  }
}

}  // namespace

std::array<BulletinForecast, kBulletins.size()> forecast_bulletins(
    FileSystem& files, const Config& config, const NamedFields& fields,
    std::span<const TakenFile> read) {
  std::array<BulletinForecast, kBulletins.size()> forecasts;
  std::vector<TakenFile> taken(read.begin(), read.end());
  RoomLeft rooms;
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    const std::string& path = kBulletins[k].path_in(config);
    if (path == kNone) {
      continue;
    }
    PathInfo info;
    Status looked = files.inspect(path, &info);
    forecasts[k] = looked.ok() ? trouble_of(files, path, info, taken)
                               : fails(BulletinTrouble::kCannotLook, looked.reason());
    forecasts[k].bytes = kBulletins[k].write(fields).size();
    if (forecasts[k].outcome != BulletinOutcome::kFails) {
      look_ahead(files, path, rooms, &forecasts[k]);
    }
    taken.push_back({TakenFile::Role::kBulletin, path, file_id_of(info)});
  }
  return forecasts;
}

}  // namespace quorveld
