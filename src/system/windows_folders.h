// The folder of a bulletin on Windows, as the replace uses it: the names of
// the staged files in it, the removal of what a killed run left there, and
// the lock a run holds it with.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace quorveld {

// The start of the last name in `path`, after its last backslash or slash.
std::wstring::size_type name_start(const std::wstring& path);

// A new name of this program's staged files for the bulletin at `bulletin`,
// in its folder: ".NAME.quorveld-" and six letters or digits, which differ
// from one `attempt` to the next.
std::wstring staged_path(const std::wstring& bulletin, unsigned attempt);

// Removes what a run that was killed left of its staged files for the
// bulletin at `bulletin`: only names of this program's pattern, only plain
// files (no folder, no link). The folder is held, so no other run is
// writing one of them now.
void remove_leftovers(const std::wstring& bulletin);

// A folder held while bulletins are written in it: a named mutex, by the
// folder's full path in capitals, in the machine's namespace where this user
// may make one and in the session's elsewhere. A mutex may be taken again by
// the thread that holds it, so each bulletin of the run takes its own.
class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() {
    if (mutex_ != nullptr) {
      ::ReleaseMutex(mutex_);
      ::CloseHandle(mutex_);
    }
  }

  // Returns 0, or ERROR_SHARING_VIOLATION when another process holds it.
  DWORD take(const std::wstring& folder);

 private:
  HANDLE mutex_ = nullptr;
};

}  // namespace quorveld
