// What decides who may read and write a file on Linux (posix_access.h).
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "system/bulletin_file.h"
#include "system/posix_access.h"
#include "system/posix_files.h"

namespace quorveld {
namespace {

// Whether the process has `capability` in effect (root has them all).
bool has_capability(int capability) {
  __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) {
    return ::geteuid() == 0;
  }
  return (data[capability / 32].effective & (1u << (capability % 32))) != 0;
}

bool in_my_groups(gid_t group) {
  if (group == ::getegid()) {
    return true;
  }
  int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(count > 0 ? static_cast<std::size_t>(count) : 0);
  count = ::getgroups(count, groups.data());
  return count > 0 && std::find(groups.begin(), groups.begin() + count, group) != groups.end();
}

// Whether this process may give a file of its own the extended attribute
// `name`: user.* and the access list as its owner; trusted.* and security.*
// with the capabilities root has. The SELinux label is passed: a new file
// gets the folder's, which is the bulletin's as a rule, and a run sets it
// only where it differs.
bool may_give_attribute(std::string_view name) {
  if (name.starts_with("trusted.")) {
    return has_capability(CAP_SYS_ADMIN);
  }
  if (name == "security.capability") {
    return has_capability(CAP_SETFCAP);
  }
  if (name.starts_with("security.") && name != "security.selinux") {
    return has_capability(CAP_SYS_ADMIN);
  }
  return true;
}

// The names in a list of extended attributes as the system gives it, each
// ended by a NUL.
std::vector<std::string> attribute_names(const std::string& list) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find('\0', at);
    if (end == std::string::npos) {
      end = list.size();
    }
    if (end > at) {
      names.push_back(list.substr(at, end - at));
    }
    at = end + 1;
  }
  return names;
}

// Reads something the size of which the system tells first (a list of
// names, an attribute's value) through `get`, called with a buffer and its
// size as the system's *xattr calls are, and again should it have grown.
template <typename Get>
int read_sized(Get get, std::string* bytes) {
  for (int tries = 0; tries < 4; ++tries) {
    ssize_t size = get(nullptr, 0);
    if (size < 0) {
      return errno;
    }
    bytes->resize(static_cast<std::size_t>(size));
    size = get(bytes->data(), bytes->size());
    if (size >= 0) {
      bytes->resize(static_cast<std::size_t>(size));
      return 0;
    }
    if (errno != ERANGE) {
      return errno;
    }
  }
  return ERANGE;
}

const Attribute* find_attribute(const std::vector<Attribute>& attributes, std::string_view name) {
  for (const Attribute& attribute : attributes) {
    if (attribute.name == name) {
      return &attribute;
    }
  }
  return nullptr;
}

std::string attribute_refusal(const std::string& name, int error) {
  return "its attribute " + name + " could not be given to a new file (" + std::strerror(error) +
         ")";
}

// Gives the staged file `fd` the bulletin's extended attributes, and takes
// away those it got from its folder (a default access list) that the
// bulletin lacks. Returns why not, or "".
std::string give_attributes(int fd, const std::vector<Attribute>& wanted) {
  std::vector<Attribute> present;
  if (int error = read_attributes(fd, &present)) {
    return std::string("a new file's extended attributes could not be read (") +
           std::strerror(error) + ")";
  }
  for (const Attribute& extra : present) {
    if (find_attribute(wanted, extra.name) == nullptr &&
        ::fremovexattr(fd, extra.name.c_str()) != 0) {
      return attribute_refusal(extra.name, errno);
    }
  }
  for (const Attribute& attribute : wanted) {
    const Attribute* already = find_attribute(present, attribute.name);
    if ((already == nullptr || already->value != attribute.value) &&
        ::fsetxattr(fd, attribute.name.c_str(), attribute.value.data(), attribute.value.size(),
                    0) != 0) {
      return attribute_refusal(attribute.name, errno);
    }
  }
  return "";
}

}  // namespace

bool is_unsupported(int error) {
  return error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

// The extended attributes of the file open as `fd` that this process can
// see, the access list among them. A file system without them has none.
int read_attributes(int fd, std::vector<Attribute>* attributes) {
  attributes->clear();
  std::string list;
  int error =
      read_sized([fd](char* to, std::size_t size) { return ::flistxattr(fd, to, size); }, &list);
  if (is_unsupported(error)) {
    return 0;
  }
  if (error != 0) {
    return error;
  }
  for (std::string& name : attribute_names(list)) {
    Attribute attribute{std::move(name), ""};
    const char* key = attribute.name.c_str();
    error =
        read_sized([fd, key](char* to, std::size_t size) { return ::fgetxattr(fd, key, to, size); },
                   &attribute.value);
    if (error == ENODATA) {
      continue;  // gone meanwhile
    }
    if (error != 0) {
      return error;
    }
    attributes->push_back(std::move(attribute));
  }
  return 0;
}

std::string why_written_in_place(const struct stat& bulletin, const struct stat& folder,
                                 std::string_view name,
                                 const std::vector<std::string>& attributes) {
  if (!S_ISREG(bulletin.st_mode)) {
    return std::string(kNotARegularFile);
  }
  if (bulletin.st_nlink > 1) {
    return std::string(kOtherLinks);
  }
  if (!staged_name_fits(name)) {
    return kStagedNameTooLong;
  }
  uid_t user = ::geteuid();
  if ((folder.st_mode & S_ISVTX) != 0 && bulletin.st_uid != user && folder.st_uid != user &&
      !has_capability(CAP_FOWNER)) {
    return "its folder is sticky, and neither the bulletin nor the folder is yours";
  }
  if (bulletin.st_uid != user && !has_capability(CAP_CHOWN)) {
    return "its owner (uid " + std::to_string(bulletin.st_uid) +
           ") is not you, and only root may give a new file another owner";
  }
  if (!in_my_groups(bulletin.st_gid) && !has_capability(CAP_CHOWN)) {
    return "its group (gid " + std::to_string(bulletin.st_gid) +
           ") is not one of yours, so a new file could not have it";
  }
  for (const std::string& attribute : attributes) {
    if (!may_give_attribute(attribute)) {
      return "its attribute " + attribute + " could not be given to a new file";
    }
  }
  return "";
}

std::vector<std::string> attribute_names_at(const std::string& path) {
  std::string list;
  if (read_sized(
          [&path](char* to, std::size_t size) { return ::listxattr(path.c_str(), to, size); },
          &list) != 0) {
    return {};
  }
  return attribute_names(list);
}

int give_what_decides_access(int staged, const struct stat& bulletin,
                             const std::vector<Attribute>& attributes, std::string* in_place) {
  struct stat made;
  if (::fstat(staged, &made) != 0) {
    return errno;
  }
  if (made.st_uid != bulletin.st_uid || made.st_gid != bulletin.st_gid) {
    if (::fchown(staged, bulletin.st_uid, bulletin.st_gid) != 0) {
      *in_place = std::string("its owner and group could not be given to a new file (") +
                  std::strerror(errno) + ")";
      return 0;
    }
    if (::fstat(staged, &made) != 0) {
      return errno;
    }
  }
  const mode_t mode = bulletin.st_mode & 07777;
  if ((made.st_mode & 07777) != mode && ::fchmod(staged, mode) != 0) {
    int error = errno;
    if (!is_unsupported(error) && error != EPERM) {
      return error;
    }
    *in_place = std::string("its permissions could not be given to a new file (") +
                std::strerror(error) + ")";
    return 0;
  }
  *in_place = give_attributes(staged, attributes);
  return 0;
}

}  // namespace quorveld
