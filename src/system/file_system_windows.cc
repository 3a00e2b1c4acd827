// Files on Windows, with the DOS sharing modes made real by CreateFileW: the
// configuration and the log are opened for reading and deny nothing, so the
// mail processor may go on writing the log; a bulletin is held by this run
// alone and replaced whole (bulletin_file_windows.cc). All input and output
// is binary: the DOS line ends are in the bytes already and nothing is added
// on the way.
//
// Paths are the configuration's bytes, read in the OEM code page as DOS
// read them; both back and forward slashes separate folders.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <vector>

#include "system/native_files.h"
#include "system/windows_files.h"
#include "system/windows_removals.h"
#include "system/windows_text.h"
#include "system/windows_write.h"

namespace quorveld {
namespace {

constexpr const char* kCharacterDevice = "a character device";

class WindowsInputFile final : public InputFile {
 public:
  WindowsInputFile(std::string path, HANDLE handle, const HandleInfo& info)
      : path_(std::move(path)),
        handle_(handle),
        id_(info.id),
        size_(info.size),
        disk_file_(info.disk_file && !info.folder),
        device_(info.type == FILE_TYPE_CHAR) {}

  // A device gives at most kLargestDeviceLog bytes.
  Status read(char* buffer, std::size_t capacity, std::size_t* count) override {
    *count = 0;
    if (device_) {
      if (delivered_ >= kLargestDeviceLog) {
        return Status::failure(Operation::kRead, path_,
                               "it is " + std::string(kCharacterDevice) + ", and gave " +
                                   std::to_string(kLargestDeviceLog) +
                                   " bytes with no end; a log is a file");
      }
      capacity = static_cast<std::size_t>(
          std::min<std::uint64_t>(capacity, kLargestDeviceLog - delivered_));
    }
    DWORD got = 0;
    if (::ReadFile(handle_.get(), buffer, transfer_size(capacity), &got, nullptr)) {
      *count = got;
      delivered_ += got;
      return Status::success();
    }
    DWORD error = ::GetLastError();
    // The writing end of a piped log has closed: that is the log's end.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
      return Status::success();
    }
    return failure(Operation::kRead, path_, error);
  }

  FileId id() const override { return id_; }
  std::uint64_t size() const override { return size_; }
  bool positional() const override { return disk_file_; }

  // The path is opened again for its attributes alone, denying nothing.
  std::string changed_since_opened() const override {
    LARGE_INTEGER now = {};
    if (!disk_file_ || !::GetFileSizeEx(handle_.get(), &now)) {
      return "";
    }
    if (static_cast<std::uint64_t>(now.QuadPart) < size_) {
      return smaller_than_opened(static_cast<std::uint64_t>(now.QuadPart), size_);
    }
    std::wstring wide;
    if (!wide_path(path_, &wide)) {
      return "";
    }
    FileHandle named(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!named.valid()) {
      DWORD error = ::GetLastError();
      return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kGoneSinceOpened : "";
    }
    return info_of(named.get()).id == id_ ? "" : kRenamedSinceOpened;
  }

  // ReadFile at an offset of its own: on a handle opened for synchronous
  // reading the system keeps concurrent reads apart.
  Status read_at(std::uint64_t offset, char* buffer, std::size_t capacity,
                 std::size_t* count) override {
    *count = 0;
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (::ReadFile(handle_.get(), buffer, transfer_size(capacity), &got, &at)) {
      *count = got;
      return Status::success();
    }
    DWORD error = ::GetLastError();
    if (error == ERROR_HANDLE_EOF) {
      return Status::success();
    }
    return failure(Operation::kRead, path_, error);
  }

 private:
  std::string path_;
  FileHandle handle_;
  FileId id_;
  std::uint64_t size_;
  bool disk_file_ = false;
  bool device_ = false;  // NUL, CON, a serial port
  std::uint64_t delivered_ = 0;
};

}  // namespace

Status open_native_for_reading(const std::string& path, std::unique_ptr<InputFile>* file) {
  std::wstring wide;
  if (!wide_path(path, &wide)) {
    return failure(Operation::kOpenForReading, path, ERROR_INVALID_NAME);
  }
  FileHandle handle(::CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.valid()) {
    return open_failure(Operation::kOpenForReading, path, wide, ::GetLastError());
  }
  // CreateFileW opens no folder without FILE_FLAG_BACKUP_SEMANTICS; its
  // refusal is told as a folder by open_failure.
  HandleInfo info = info_of(handle.get());
  *file = std::make_unique<WindowsInputFile>(path, handle.release(), info);
  return Status::success();
}

namespace {

// Whether `path` lies on a disk of this machine. A share's rights name the
// server's accounts, which this machine's token may not hold even where the
// server lets the user in, so only a local disk's rights are judged here.
bool on_a_local_disk(const std::wstring& path) {
  std::wstring full(MAX_PATH + 1, L'\0');
  DWORD length =
      ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) {
    return false;
  }
  std::wstring volume(MAX_PATH + 1, L'\0');
  if (!::GetVolumePathNameW(full.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) {
    return false;
  }
  UINT type = ::GetDriveTypeW(volume.c_str());
  return type == DRIVE_FIXED || type == DRIVE_REMOVABLE || type == DRIVE_RAMDISK;
}

}  // namespace

bool rights_allow(const std::wstring& path, DWORD wanted) {
  if (!on_a_local_disk(path)) {
    return true;
  }
  const SECURITY_INFORMATION parts =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD needed = 0;
  ::GetFileSecurityW(path.c_str(), parts, nullptr, 0, &needed);
  if (needed == 0) {
    return true;
  }
  std::vector<char> descriptor(needed);
  if (!::GetFileSecurityW(path.c_str(), parts, descriptor.data(), needed, &needed)) {
    return true;
  }
  // AccessCheck judges an impersonation token: this process's own, copied.
  HANDLE process_token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process_token)) {
    return true;
  }
  FileHandle own(process_token);
  HANDLE copy = nullptr;
  if (!::DuplicateToken(process_token, SecurityImpersonation, &copy)) {
    return true;
  }
  FileHandle token(copy);
  GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                             FILE_ALL_ACCESS};
  ::MapGenericMask(&wanted, &mapping);
  PRIVILEGE_SET privileges;
  DWORD privileges_size = sizeof privileges;
  DWORD granted = 0;
  BOOL allowed = TRUE;
  if (!::AccessCheck(descriptor.data(), token.get(), wanted, &mapping, &privileges,
                     &privileges_size, &granted, &allowed)) {
    return true;
  }
  return allowed != FALSE;
}

namespace {

// Why this user could not open the file at `wide` for writing, or create it
// in its folder when it is missing: the read-only attribute (which
// `attrib +r` sets and which refuses even an administrator), or access
// rights that do not grant it. The folder's own read-only attribute is only
// a mark for Explorer and refuses nothing.
std::string write_refusal(const std::wstring& wide, const PathInfo& info, DWORD attributes) {
  const std::string denied = system_message(ERROR_ACCESS_DENIED);
  if (info.kind == PathInfo::Kind::kFile) {
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return "it is read-only (" + denied + ")";
    }
    return rights_allow(wide, GENERIC_WRITE) ? "" : "no permission to write it (" + denied + ")";
  }
  if (info.kind == PathInfo::Kind::kMissing && info.folder_exists &&
      !rights_allow(folder_of(wide), FILE_ADD_FILE)) {
    return "no permission to create a file in its folder (" + denied + ")";
  }
  return "";
}

// Why a run would write the file in place rather than replace it, as the
// run finds before it stages it: not a file on a disk, other hard links, or
// a folder that takes no new file.
std::string in_place_reason(const std::wstring& wide, const PathInfo& info,
                            const HandleInfo& found) {
  if (info.kind == PathInfo::Kind::kOther) {
    return std::string(kNotARegularFile);
  }
  if (info.kind != PathInfo::Kind::kFile || !info.write_refusal.empty()) {
    return "";
  }
  if (found.links > 1) {
    return std::string(kOtherLinks);
  }
  if (!rights_allow(folder_of(wide), FILE_ADD_FILE)) {
    return no_new_file_reason(system_message(ERROR_ACCESS_DENIED));
  }
  return "";
}

}  // namespace

// Opening with no access at all (only the attributes) conflicts with no
// sharing mode, so a file another program holds can still be looked at.
Status inspect_native_path(const std::string& path, PathInfo* info) {
  *info = PathInfo();
  std::wstring wide;
  if (!wide_path(path, &wide)) {
    return Status::success();
  }
  info->folder_exists = is_folder(folder_of(wide));
  FileHandle handle(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) {
    DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_INVALID_NAME) {
      info->write_refusal = write_refusal(wide, *info, INVALID_FILE_ATTRIBUTES);
      return Status::success();
    }
    return failure(Operation::kOpenForReading, path, error);
  }
  HandleInfo found = info_of(handle.get());
  info->id = found.id;
  if (found.folder) {
    info->kind = PathInfo::Kind::kFolder;
  } else if (found.disk_file) {
    info->kind = PathInfo::Kind::kFile;
    info->size = found.size;
  } else {
    info->kind = PathInfo::Kind::kOther;
    info->other_kind = found.type == FILE_TYPE_PIPE ? "a pipe" : kCharacterDevice;
    info->stream = found.type == FILE_TYPE_PIPE;
  }
  info->write_refusal = write_refusal(wide, *info, found.attributes);
  info->in_place_reason = in_place_reason(wide, *info, found);
  return Status::success();
}

// Windows resolves "." and ".." by the letters of the path, takes "/" for
// "\\" and compares names without regard to case: so does the key, as
// UTF-16 bytes.
std::string native_path_key(const std::string& path) {
  std::wstring wide;
  if (!wide_path(path, &wide)) {
    return path;
  }
  DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(length, L'\0');
  length = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (length == 0 || length >= full.size()) {
    return path;
  }
  full.resize(length);
  ::CharUpperBuffW(full.data(), length);
  return std::string(reinterpret_cast<const char*>(full.data()), full.size() * sizeof(wchar_t));
}

// Windows finds a file under any case of its name.
std::string native_name_in_other_case(const std::string&) {
  return "";
}

const bool kFileNamesKeepTrailingSpaces = false;
const bool kTextLinesEndWithCrLf = true;

}  // namespace quorveld
