// Files an interrupt removes before it ends the process on a POSIX system: a
// bulletin's staged file, which holds tonight's content until it is swapped
// in and last night's after. A signal handler may not allocate, so each file
// is marked beforehand in a slot of fixed size, by its folder's descriptor
// and its name; the handler only looks (fstatat) and removes (unlinkat), both
// async-signal-safe. A file is marked while interrupts are deferred around
// its making, so that no interrupt finds it made and not yet marked.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace quorveld {

// Marks `name` in the folder open as `folder` for removal, as long as it is
// still the file `inode` on `device`. Returns the slot, or -1 when the name
// is too long or every slot is taken: the file is then left to the close or
// to the next run.
int mark_for_removal(int folder, std::string_view name, dev_t device, ino_t inode);
// The file of `slot` is no longer to be removed; -1 is passed over.
void unmark_for_removal(int slot);
// Removes every marked file. Called from the handlers, and safe there.
void remove_marked_files();

}  // namespace quorveld
