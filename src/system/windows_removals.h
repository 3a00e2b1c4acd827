// Files a console event (Ctrl-C, a closed window, a shut-down) or the lack of
// memory removes before the process ends on Windows: a bulletin's staged file
// not yet renamed over it, and a bulletin this run created that is still
// empty. The event's handler runs on a thread of its own and takes the
// slots' lock, so a file is marked or unmarked whole or not at all.
#pragma once

#include <windows.h>

#include <string>

namespace quorveld {

// Marks the file at `path` for removal; with `file` (a handle to it, not
// INVALID_HANDLE_VALUE), only while the file is still empty. Returns the
// slot, or -1 when every slot is taken: the file is then left to the close
// or to the next run.
int mark_for_removal(const std::wstring& path, HANDLE file);
// The file of `slot` is no longer to be removed; -1 is passed over.
void unmark_for_removal(int slot);
// Removes every marked file.
void remove_marked_files();

}  // namespace quorveld
