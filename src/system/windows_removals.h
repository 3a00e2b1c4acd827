// Files a console event (Ctrl-C, a closed window, a shut-down) or the lack of
// memory removes before the process ends on Windows: a bulletin's staged
// file, and the backup that holds last night's content while the bulletins
// are replaced. The event's handler runs on a thread of its own and takes
// the slots' lock, so a file is marked or unmarked whole or not at all.
#pragma once

#include <windows.h>

#include <string>

namespace quorveld {

// Marks the file at `path` for removal. Returns the slot, or -1 when every
// slot is taken: the file is then left to the close or to the next run.
int mark_for_removal(const std::wstring& path);
// The file of `slot` is no longer to be removed; -1 is passed over.
void unmark_for_removal(int slot);
// Removes every marked file.
void remove_marked_files();

}  // namespace quorveld
