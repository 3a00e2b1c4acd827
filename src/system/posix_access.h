// What decides who may read and write a file on Linux: its owner, group and
// permissions and its extended attributes (the access list among them), as
// a run reads them from a bulletin and gives them to its staged file, and as
// --check judges whether a staged file could have them.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorveld {

struct Attribute {
  std::string name;
  std::string value;
};

// Whether a call failed because the file system does not have it, as FAT
// through FUSE has no chmod: ENOSYS, EOPNOTSUPP.
bool is_unsupported(int error);

// The extended attributes of the file open as `fd` that this process can
// see, the access list among them; a file system without them has none.
// Returns 0 or the error number.
int read_attributes(int fd, std::vector<Attribute>* attributes);

// Why the bulletin `bulletin`, named `name` in `folder`, is written in place
// rather than replaced through a staged file, as far as its kind, its links,
// its owner and group, the folder's sticky bit and the names of its extended
// attributes (`attributes`) tell; "" when nothing of that stands in the way.
// The run asks before it stages a bulletin, and --check the same.
std::string why_written_in_place(const struct stat& bulletin, const struct stat& folder,
                                 std::string_view name, const std::vector<std::string>& attributes);
// The names of the extended attributes of the file at `path` (links
// followed) that this process can see.
std::vector<std::string> attribute_names_at(const std::string& path);

// Gives the staged file open as `staged` what decides access to the file
// `bulletin` with the extended attributes `attributes`: the owner where the
// user may give it (root may), the group, the permissions (which a change
// of owner may have cut), then the access list and the other attributes,
// taking away those it got from its folder. Each is changed only where it
// differs. What cannot be given, a file system that cannot change it among
// that, leaves *in_place saying why, for the bulletin to be written in place
// instead. Returns 0 or the error number of a call that failed otherwise.
int give_what_decides_access(int staged, const struct stat& bulletin,
                             const std::vector<Attribute>& attributes, std::string* in_place);

}  // namespace quorveld
