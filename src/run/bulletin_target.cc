#include "run/bulletin_target.h"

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

std::optional<FileId> file_id_of(const PathInfo& info) {
  if (info.kind == PathInfo::Kind::kFile || info.kind == PathInfo::Kind::kOther) {
    return info.id;
  }
  return std::nullopt;
}

}  // namespace quorveld
