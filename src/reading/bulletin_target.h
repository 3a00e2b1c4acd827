// Which file may become a bulletin: never one the run reads (the
// configuration, the log) nor one an earlier bulletin already is. The run
// asks before and after it opens each bulletin; --check and --preview ask the
// same question, so all three always agree and say it in the same words.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bulletins/bulletin_list.h"
#include "bulletins/named_fields.h"
#include "input/config.h"
#include "reading/config_facts.h"
#include "system/file_system.h"

namespace quorveld {

// A file the run reads or has taken as a bulletin, by the path the
// configuration gives.
struct TakenFile {
  enum class Role { kConfig, kLog, kBulletin };
  Role role = Role::kBulletin;
  std::string path;
  // The file's id where it exists and has been looked at or opened.
  std::optional<FileId> id;
};

// Why the file at `path`, with the id `id` where it exists, may not become a
// bulletin, or nothing when it may: "it is the configuration file PATH", "it
// is the log PATH" or "it is the same file as the bulletin PATH". Two paths
// name one file when the ids are equal, or, for a file that does not exist
// yet, when the file system compares the two paths as equal.
std::optional<std::string> why_not_a_bulletin(FileSystem& files, const std::string& path,
                                              const std::optional<FileId>& id,
                                              std::span<const TakenFile> taken);

// Opens the bulletin at `path` (FileSystem::open_bulletin), held from now on
// and nothing changed yet. A path that names one of the `taken` files is
// refused before it is opened, so that file is not even locked; the file
// opened is checked again, for a path that changed meanwhile.
Status open_checked_bulletin(FileSystem& files, const std::string& path,
                             std::span<const TakenFile> taken,
                             std::unique_ptr<BulletinFile>* bulletin);

// The files a run reads, which no bulletin may be: the configuration, and
// the log where it is switched on (`log_id` where it opened).
std::vector<TakenFile> files_a_run_reads(const LoadedConfig& config,
                                         const std::optional<FileId>& log_id);

// The id of what `info` describes, where it names an existing file.
std::optional<FileId> file_id_of(const PathInfo& info);

// What a run would do with a bulletin.
enum class BulletinOutcome { kSwitchedOff, kCreated, kOverwritten, kFails };

// Why a bulletin would fail to open for writing.
enum class BulletinTrouble {
  kNone,
  kCannotLook,  // the path cannot even be looked at (the reason says why)
  kEmptyPath,
  kFolder,       // the path names a folder
  kNoFolder,     // the folder it would be created in is missing
  kTaken,        // a file the run reads, or an earlier bulletin (the reason says which)
  kNotWritable,  // read-only, or no permission to write it (the reason says which)
  kHeld,         // another program holds it, or its folder, or a part of it (the reason says which)
  kNoRoom,       // its file system has no room for tonight's content, in a new file or in its own
};

// How a bulletin that fails would fail, in words: "would fail to open", or,
// for want of room, "would fail to be written".
inline std::string_view failure_words(BulletinTrouble trouble) {
  return trouble == BulletinTrouble::kNoRoom ? "would fail to be written" : "would fail to open";
}

// What makes a bulletin be written in place.
enum class InPlaceCause {
  kNone,        // it is replaced
  kTheFile,     // the bulletin itself: its kind, links, owner, folder (the reason says which)
  kNoRoom,      // no room for a staged file on its file system, but in the bulletin's own
  kFileSystem,  // a file system that cannot give a new file what the bulletin has
};

struct BulletinForecast {
  BulletinOutcome outcome = BulletinOutcome::kSwitchedOff;
  BulletinTrouble trouble = BulletinTrouble::kNone;
  std::string reason;  // why it would fail, in words
  // Why it would be overwritten in place rather than replaced through a
  // staged file; empty when it would be replaced.
  std::string in_place;
  InPlaceCause in_place_cause = InPlaceCause::kNone;
  // Tonight's size, and the room on its file system as the run would find
  // it once the bulletins before it are staged (where the system tells).
  std::uint64_t bytes = 0;
  BulletinOutlook::Room room;
  std::uint64_t blocks_held = 0;  // the blocks of room.block_size the bulletin holds
};

// What a run would do with each bulletin of `config` and its content drawn
// from `fields`, in the order of kBulletins, looking at the paths without
// opening anything for writing. `read` holds the files the run reads: the
// configuration, and the log where it is switched on (with no id where it
// does not open).
std::array<BulletinForecast, kBulletins.size()> forecast_bulletins(FileSystem& files,
                                                                   const Config& config,
                                                                   const NamedFields& fields,
                                                                   std::span<const TakenFile> read);

}  // namespace quorveld
