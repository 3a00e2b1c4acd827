/*
 * Turns what a run would read into facts for the check, in two passes. gather_facts reads the
 * inputs and, if the configuration could be read, looks for similar names for a log or bulletin
 * that is not found. It leaves start_folder empty, so the caller fills that in before
 * look_beside_the_configuration, which otherwise finds no other folder and stops.
 */
#include "check/facts.h"

#include "check/near_names.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

// The folder of the configuration, where a run started in `start_folder`
// would not take it for its own; empty otherwise.
std::string config_folder(FileSystem& files, const std::string& path,
                          const std::string& start_folder) {
  std::size_t cut = path.find_last_of(backslash_separates_folders() ? "/\\" : "/");
  if (cut == std::string::npos || start_folder.empty()) {
    return "";
  }
  // The separator stays for a root: "/a.cfg" gives "/" and "C:\a.cfg" gives "C:\", since "C:"
  // alone means the current folder on that drive.
  bool drive = cut == 2 && path[1] == ':';
  std::string folder = path.substr(0, cut == 0 || drive ? cut + 1 : cut);
  if (!is_absolute_path(folder)) {
    folder = path_in_folder(start_folder, folder);
  }
  // The folders count as one when the same file name in each gives the same key, however the
  // folders are spelled.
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
  // An absolute path names the same file from every start folder, so only relative ones can be
  // missed this way.
  auto beside = [&](const std::string& path) {
    PathInfo info;
    return !path.empty() && path != kNone && !is_absolute_path(path) &&
           files.inspect(path_in_folder(facts.config_folder, path), &info).ok() &&
           info.kind == PathInfo::Kind::kFile;
  };
  facts.log.beside_config = !facts.log.switched_off && !facts.log.opened.ok() &&
                            beside(facts.config.loaded.config.log_path);
  for (BulletinFacts& bulletin : facts.bulletins) {
    // A bulletin a run would create counts as not found too, though nothing fails.
    bool not_found = bulletin.outcome == BulletinOutcome::kCreated ||
                     (bulletin.outcome == BulletinOutcome::kFails &&
                      bulletin.trouble == BulletinTrouble::kNoFolder);
    bulletin.beside_config = not_found && beside(bulletin.path);
  }
}

namespace {

// The names one slip of the hand from those of the log and the bulletins
// that a run would not find.
void look_for_near_names(FileSystem& files, CheckFacts& facts) {
  LogFacts& log = facts.log;
  if (!log.switched_off && !log.unread && !log.opened.ok()) {
    const std::string& path = facts.config.loaded.config.log_path;
    // A name that differs only in case already explains the miss, so no near name is sought.
    log.near_name = log.name_in_other_case.empty() ? near_name(files, path) : "";
    log.name_here = name_here(files, path);
  }
  for (BulletinFacts& bulletin : facts.bulletins) {
    if (bulletin.outcome == BulletinOutcome::kCreated && bulletin.name_in_other_case.empty()) {
      bulletin.near_name = near_name(files, bulletin.path);
    }
  }
}

}  // namespace

CheckFacts gather_facts(FileSystem& files, const std::string& config_path, const DateRange& dates) {
  CheckFacts facts(read_inputs(files, config_path, dates));
  if (facts.config.status.ok()) {
    look_for_near_names(files, facts);
  }
  return facts;
}

}  // namespace quorveld
