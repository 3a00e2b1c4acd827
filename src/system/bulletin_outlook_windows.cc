// What only trying tells of writing a bulletin on Windows (BulletinOutlook,
// file_system.h): the bulletin opened as a run opens it, sharing nothing,
// and let go at once; the room GetDiskFreeSpaceExW tells. No inodes run
// out, and ReplaceFileW gives a new file what the bulletin has.
#include <windows.h>

#include <cstdint>
#include <functional>

#include "system/bulletin_file.h"
#include "system/native_files.h"
#include "system/windows_files.h"
#include "system/windows_text.h"

namespace quorveld {
namespace {

// The room on the volume of `folder`, in its clusters.
void look_at_room(const std::wstring& folder, BulletinOutlook::Room* room) {
  ULARGE_INTEGER available = {};
  if (!::GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) {
    return;
  }
  std::wstring volume(MAX_PATH + 1, L'\0');
  DWORD sectors = 0, bytes = 0, free_clusters = 0, clusters = 0;
  std::uint64_t cluster = 4096;
  if (::GetVolumePathNameW(folder.c_str(), volume.data(), static_cast<DWORD>(volume.size())) &&
      ::GetDiskFreeSpaceW(volume.c_str(), &sectors, &bytes, &free_clusters, &clusters) &&
      sectors > 0 && bytes > 0) {
    cluster = std::uint64_t{sectors} * bytes;
  }
  room->known = true;
  room->device = std::hash<std::wstring>{}(volume);
  room->block_size = cluster;
  room->free_blocks = available.QuadPart / cluster;
  room->free_inodes = UINT64_MAX;
  room->full = system_message(ERROR_DISK_FULL);
}

}  // namespace

void look_ahead_natively(const std::string& path, BulletinOutlook* outlook) {
  std::wstring wide;
  if (!wide_path(path, &wide)) {
    return;
  }
  look_at_room(folder_of(wide), &outlook->room);
  FileHandle bulletin(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!bulletin.valid()) {
    DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
      outlook->held = held_reason(system_message(error), false);
    }
    return;
  }
  FILE_STANDARD_INFO standard = {};
  if (::GetFileInformationByHandleEx(bulletin.get(), FileStandardInfo, &standard,
                                     sizeof standard)) {
    outlook->blocks_held =
        static_cast<std::uint64_t>(standard.AllocationSize.QuadPart) / outlook->room.block_size;
  }
}

}  // namespace quorveld
