/*
 * Looks for a file that does exist when the one a path names is missing. near_name builds the
 * one-slip variants of the path's last part and asks the file system about each in turn, so the
 * order in which slips_of lists them decides which of several matches is returned. name_here tries
 * the unchanged name in the current folder instead. Both first make sure that nothing is at the
 * path itself.
 */
#include "check/near_names.h"

#include <string_view>
#include <vector>

#include "base/ascii_case.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

// The names a slip makes of `name`, the likeliest first.
std::vector<std::string> slips_of(const std::string& name) {
  std::vector<std::string> names;
  // "MAIL.LOG.LOG": the ending written twice.
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) {
    std::string ending = upper_case(name.substr(dot));
    if (upper_case(name.substr(0, dot)).ends_with(ending)) {
      names.push_back(name.substr(0, dot));
    }
  }
  names.push_back(name + ".txt");
  names.push_back(name + ".TXT");
  // "MAIL.LOG.bak": a backup's ending after the name, or the ".txt" that a
  // Windows editor adds and Explorer hides, written out.
  for (std::string_view backup : {".BAK", ".OLD", ".ORIG", ".SAV", ".1", "~", ".TXT"}) {
    // The name must be longer than the ending, so that a file called just ".bak" does not leave an
    // empty name.
    if (name.size() > backup.size() && upper_case(name).ends_with(backup)) {
      names.push_back(name.substr(0, name.size() - backup.size()));
    }
  }
  for (std::size_t at = 0; at < name.size(); ++at) {
    names.push_back(name.substr(0, at) + name.substr(at + 1));
  }
  for (std::size_t at = 0; at + 1 < name.size(); ++at) {
    std::string swapped = name;
    std::swap(swapped[at], swapped[at + 1]);
    names.push_back(swapped);
  }
  // Letters in the case the name is written in.
  std::string characters = "0123456789._-";
  // "MAIL.LOG" gets capitals only, "mail.log" small letters only, a mixed name both; a name
  // without letters gets capitals.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    bool lower = name.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos;
    bool upper = name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos;
    characters += upper || !lower ? std::string(1, letter) : "";
    characters += lower ? std::string(1, static_cast<char>(letter - 'A' + 'a')) : "";
  }
  // `at` goes one past the last character so that one can also be added at the end. For
  // "MAIL.LOG", with 39 characters to try, this makes 351 insertions and 304 replacements.
  for (std::size_t at = 0; at <= name.size(); ++at) {
    for (char c : characters) {
      if (at < name.size() && name[at] != c) {
        names.push_back(name.substr(0, at) + c + name.substr(at + 1));
      }
      names.push_back(name.substr(0, at) + c + name.substr(at));
    }
  }
  return names;
}

}  // namespace

std::string name_here(FileSystem& files, const std::string& path) {
  std::size_t cut = path.find_last_of(backslash_separates_folders() ? "/\\" : "/");
  PathInfo info;
  // A path without a folder was already looked up here, and one that ends in a separator has no
  // name to try.
  if (cut == std::string::npos || cut + 1 >= path.size() || holds_nul(path) ||
      !files.inspect(path, &info).ok() || info.kind != PathInfo::Kind::kMissing) {
    return "";
  }
  std::string name = path.substr(cut + 1);
  return files.inspect(name, &info).ok() && info.kind == PathInfo::Kind::kFile ? name : "";
}

std::string near_name(FileSystem& files, const std::string& path) {
  PathInfo info;
  if (path.empty() || holds_nul(path) || !files.inspect(path, &info).ok() ||
      info.kind != PathInfo::Kind::kMissing || !info.folder_exists) {
    return "";
  }
  std::size_t cut = path.find_last_of(backslash_separates_folders() ? "/\\" : "/");
  std::size_t start = cut == std::string::npos ? 0 : cut + 1;
  const std::string folder = path.substr(0, start);
  const std::string name = path.substr(start);
  if (name.empty()) {
    return "";
  }
  for (const std::string& slip : slips_of(name)) {
    // Removing the letter of a one-letter name leaves nothing, and swapping two equal letters
    // gives the name back.
    if (!slip.empty() && slip != name && files.inspect(folder + slip, &info).ok() &&
        info.kind == PathInfo::Kind::kFile) {
      return folder + slip;
    }
  }
  return "";
}

}  // namespace quorveld
