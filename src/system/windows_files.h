// What the Windows file code shares between its files: an owned handle, a
// handle's facts, the sysop's words for a failure, and paths in UTF-16.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "system/bulletin_file.h"
#include "system/file_system.h"
#include "system/windows_text.h"

namespace quorveld {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  FileHandle(FileHandle&& other) noexcept : handle_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      close();
      handle_ = other.release();
    }
    return *this;
  }
  ~FileHandle() { close(); }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE release() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }
  bool close() {
    HANDLE handle = release();
    return handle == INVALID_HANDLE_VALUE || ::CloseHandle(handle);
  }

 private:
  HANDLE handle_;
};

inline Status failure(Operation operation, const std::string& path, DWORD error) {
  return Status::failure(operation, path, system_message(error));
}

// The same words for a folder as on POSIX: Windows says only "Access is
// denied", which sends the sysop looking at permissions.
inline constexpr const char* kFolder = "Is a directory";

// Another program has the file open in a way that conflicts with ours.
inline Status held_elsewhere(Operation operation, const std::string& path, DWORD error) {
  return Status::failure(operation, path, held_reason(system_message(error), false));
}

// What a handle is: its file's id, whether it is a folder, its size, and
// whether it is a file on a disk (rather than a pipe or a device).
struct HandleInfo {
  DWORD type = FILE_TYPE_UNKNOWN;  // GetFileType's
  bool disk_file = false;
  bool folder = false;
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  DWORD links = 0;
  FileId id;
  std::uint64_t size = 0;
};

inline HandleInfo info_of(HANDLE handle) {
  HandleInfo info;
  info.type = ::GetFileType(handle);
  BY_HANDLE_FILE_INFORMATION file;
  if (info.type != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &file)) {
    return info;
  }
  info.disk_file = true;
  info.attributes = file.dwFileAttributes;
  info.links = file.nNumberOfLinks;
  info.folder = (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.id = FileId{file.dwVolumeSerialNumber,
                   (static_cast<std::uint64_t>(file.nFileIndexHigh) << 32) | file.nFileIndexLow};
  info.size = (static_cast<std::uint64_t>(file.nFileSizeHigh) << 32) | file.nFileSizeLow;
  return info;
}

// One ReadFile or WriteFile moves at most this much, well inside a DWORD.
inline constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

inline DWORD transfer_size(std::size_t size) {
  return static_cast<DWORD>(size < kLargestTransfer ? size : kLargestTransfer);
}

inline bool wide_path(const std::string& path, std::wstring* wide) {
  return !path.empty() && from_oem_code_page(path, wide);
}

// Whether the access rights of the file or folder at `path` grant this
// process `wanted`, as CreateFileW would judge them. Where the rights
// cannot be read or judged (a share, a file system without them, an API
// that fails) nothing is refused here, and the open itself will say.
bool rights_allow(const std::wstring& path, DWORD wanted);

inline bool is_folder(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Why CreateFileW failed, in the words the sysop needs.
inline Status open_failure(Operation operation, const std::string& path, const std::wstring& wide,
                           DWORD error) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
    return held_elsewhere(operation, path, error);
  }
  if (error == ERROR_ACCESS_DENIED && is_folder(wide)) {
    return Status::failure(operation, path, kFolder);
  }
  return failure(operation, path, error);
}

}  // namespace quorveld
