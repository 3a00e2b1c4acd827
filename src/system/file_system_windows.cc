// Files on Windows, with the DOS sharing modes made real by CreateFileW: the
// configuration and the log are opened for reading and deny nothing, so the
// mail processor may go on writing the log; a bulletin is opened with share
// mode 0, so while this run holds it no other program can read or write it,
// and a second run fails to open it instead of mixing two bulletins. All
// input and output is binary: the DOS line ends are in the bytes already and
// nothing is added on the way. A bulletin's new content is written whole to
// a staged file beside it, flushed, and moved over it with MoveFileExW
// (REPLACE_EXISTING | WRITE_THROUGH), which replaces the file in one step;
// only a bulletin that cannot be replaced that way is written in place.
//
// Paths are the configuration's bytes, read in the OEM code page as DOS
// read them; both back and forward slashes separate folders.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <vector>

#include "system/native_files.h"
#include "system/windows_removals.h"
#include "system/windows_text.h"
#include "system/windows_write.h"

namespace quorveld {
namespace {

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

Status failure(Operation operation, const std::string& path, DWORD error) {
  return Status::failure(operation, path, system_message(error));
}

// The same words for a folder as on POSIX: Windows says only "Access is
// denied", which sends the sysop looking at permissions.
constexpr const char* kFolder = "Is a directory";

// Another program has the file open in a way that conflicts with ours.
Status held_elsewhere(Operation operation, const std::string& path, DWORD error) {
  return Status::failure(operation, path,
                         "held by another program (" + system_message(error) + ")");
}

// What a handle is: its file's id, whether it is a folder, its size, and
// whether it is a file on a disk (rather than a pipe or a device).
struct HandleInfo {
  bool disk_file = false;
  bool folder = false;
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  FileId id;
  std::uint64_t size = 0;
};

HandleInfo info_of(HANDLE handle) {
  HandleInfo info;
  BY_HANDLE_FILE_INFORMATION file;
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &file)) {
    return info;
  }
  info.disk_file = true;
  info.attributes = file.dwFileAttributes;
  info.folder = (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.id = FileId{file.dwVolumeSerialNumber,
                   (static_cast<std::uint64_t>(file.nFileIndexHigh) << 32) | file.nFileIndexLow};
  info.size = (static_cast<std::uint64_t>(file.nFileSizeHigh) << 32) | file.nFileSizeLow;
  return info;
}

// One ReadFile or WriteFile moves at most this much, well inside a DWORD.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

DWORD transfer_size(std::size_t size) {
  return static_cast<DWORD>(size < kLargestTransfer ? size : kLargestTransfer);
}

class WindowsInputFile final : public InputFile {
 public:
  WindowsInputFile(std::string path, HANDLE handle, const HandleInfo& info)
      : path_(std::move(path)),
        handle_(handle),
        id_(info.id),
        size_(info.size),
        disk_file_(info.disk_file && !info.folder) {}

  Status read(char* buffer, std::size_t capacity, std::size_t* count) override {
    *count = 0;
    DWORD got = 0;
    if (::ReadFile(handle_.get(), buffer, transfer_size(capacity), &got, nullptr)) {
      *count = got;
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
};

// Makes the file hold at least `size` bytes of space on the disk, without
// changing its content, so that a full disk fails here and not half-way
// through the new bulletin. A file system that cannot reserve space leaves
// the check to the writes. An allocation below the file's size would cut
// the file, so a file already that large is left alone.
DWORD reserve(HANDLE handle, std::uint64_t size) {
  LARGE_INTEGER current;
  if (!::GetFileSizeEx(handle, &current) || static_cast<std::uint64_t>(current.QuadPart) >= size) {
    return 0;
  }
  FILE_ALLOCATION_INFO allocation;
  allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
  if (::SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation)) {
    return 0;
  }
  DWORD error = ::GetLastError();
  return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? error : 0;
}

// The path of the file a handle has open, links and all resolved, so that a
// bulletin that is a symbolic link is replaced in its target's folder; the
// path as given where the system cannot say.
std::wstring final_path(HANDLE handle, const std::wstring& given) {
  DWORD length = ::GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED);
  if (length == 0) {
    return given;
  }
  std::wstring path(length, L'\0');
  length = ::GetFinalPathNameByHandleW(handle, path.data(), length, FILE_NAME_NORMALIZED);
  if (length == 0 || length >= path.size()) {
    return given;
  }
  path.resize(length);
  return path;
}

// The names of this program's staged files for the bulletin `name`:
// ".NAME.quorveld-" and six letters or digits, in the bulletin's folder.
constexpr std::wstring_view kStagedMark = L".quorveld-";
constexpr std::size_t kStagedLetters = 6;

std::wstring::size_type name_start(const std::wstring& path) {
  std::wstring::size_type slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? 0 : slash + 1;
}

bool is_staged_name(std::wstring_view candidate, std::wstring_view name) {
  std::size_t prefix = 1 + name.size() + kStagedMark.size();
  if (candidate.size() != prefix + kStagedLetters || candidate[0] != L'.' ||
      ::CompareStringOrdinal(candidate.data() + 1, static_cast<int>(name.size()), name.data(),
                             static_cast<int>(name.size()), TRUE) != CSTR_EQUAL ||
      candidate.substr(1 + name.size(), kStagedMark.size()) != kStagedMark) {
    return false;
  }
  for (wchar_t c : candidate.substr(prefix)) {
    if (!((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'))) {
      return false;
    }
  }
  return true;
}

std::wstring staged_path(const std::wstring& bulletin, unsigned attempt) {
  static constexpr wchar_t kLetters[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  std::uint64_t mixed = (static_cast<std::uint64_t>(now.QuadPart) ^
                         (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^ attempt) *
                        0x9E3779B97F4A7C15ull;
  std::wstring::size_type start = name_start(bulletin);
  std::wstring path =
      bulletin.substr(0, start) + L"." + bulletin.substr(start) + std::wstring(kStagedMark);
  for (std::size_t k = 0; k < kStagedLetters; ++k) {
    path.push_back(kLetters[(mixed >> (8 * k)) % (std::size(kLetters) - 1)]);
  }
  return path;
}

// Removes what a run that was killed left of its staged files for the
// bulletin at `bulletin`: only names of this program's pattern, only plain
// files (no folder, no link). The bulletin is held, so no other run is
// writing one of them now.
void remove_leftovers(const std::wstring& bulletin) {
  std::wstring::size_type start = name_start(bulletin);
  std::wstring folder = bulletin.substr(0, start);
  std::wstring name = bulletin.substr(start);
  WIN32_FIND_DATAW found;
  HANDLE search =
      ::FindFirstFileW((folder + L"." + name + std::wstring(kStagedMark) + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
        is_staged_name(found.cFileName, name)) {
      ::DeleteFileW((folder + found.cFileName).c_str());
    }
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

// The attributes a staged file takes over from the bulletin.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

class WindowsScreenFile final : public BulletinFile {
 public:
  WindowsScreenFile(std::string path, std::wstring wide, HANDLE handle, const HandleInfo& info,
                    bool created)
      : path_(std::move(path)),
        handle_(handle),
        final_(final_path(handle, wide)),
        id_(info.id),
        disk_file_(info.disk_file),
        created_(created) {
    if (created_) {
      created_mark_ = mark_for_removal(final_, handle_.get());
    }
  }
  ~WindowsScreenFile() override { (void)close(); }

  FileId id() const override { return id_; }

  Status stage(std::string_view bytes) override {
    BY_HANDLE_FILE_INFORMATION file = {};
    in_place_ = !disk_file_ || !::GetFileInformationByHandle(handle_.get(), &file) ||
                file.nNumberOfLinks > 1;
    if (!in_place_) {
      remove_leftovers(final_);
      DWORD error = write_staged(bytes, file.dwFileAttributes & kKeptAttributes);
      if (error == ERROR_ACCESS_DENIED && staged_.empty()) {
        in_place_ = true;  // no file can be made in the folder
      } else if (error != 0) {
        drop_staged();
        return result(error);
      }
    }
    if (in_place_) {
      in_place_bytes_.assign(bytes);
    }
    return Status::success();
  }

  bool writes_in_place() const override { return in_place_; }

  Status commit() override {
    DWORD error = in_place_ ? write_in_place() : rename_staged();
    if (error == 0) {
      unmark_for_removal(created_mark_);
      created_mark_ = -1;
      committed_ = true;
    }
    return result(error);
  }

  Status close() override {
    drop_staged();
    unmark_for_removal(created_mark_);
    created_mark_ = -1;
    if (!handle_.valid()) {
      return Status::success();
    }
    LARGE_INTEGER size = {};
    if (created_ && !committed_ && ::GetFileSizeEx(handle_.get(), &size) && size.QuadPart == 0) {
      // The handle shares deleting: the file goes when it is closed.
      ::DeleteFileW(final_.c_str());
    }
    if (!handle_.close()) {
      return failure(Operation::kClose, path_, ::GetLastError());
    }
    return Status::success();
  }

 private:
  Status result(DWORD error) const {
    return error == 0 ? Status::success() : failure(Operation::kWrite, path_, error);
  }

  // Writes the staged file whole, with the bulletin's attributes, and
  // flushes it. Returns 0 or the error.
  DWORD write_staged(std::string_view bytes, DWORD attributes) {
    FileHandle staged(INVALID_HANDLE_VALUE);
    for (unsigned attempt = 0; !staged.valid() && attempt < 100; ++attempt) {
      std::wstring path = staged_path(final_, attempt);
      staged = FileHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                        CREATE_NEW, attributes | FILE_ATTRIBUTE_NORMAL, nullptr));
      DWORD error = ::GetLastError();
      if (staged.valid()) {
        staged_ = path;
        staged_mark_ = mark_for_removal(staged_, INVALID_HANDLE_VALUE);
      } else if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
        return error;
      }
    }
    if (!staged.valid()) {
      return ERROR_FILE_EXISTS;
    }
    if (DWORD error = write_all(staged.get(), bytes)) {
      return error;
    }
    if (!::FlushFileBuffers(staged.get()) || !staged.close()) {
      return ::GetLastError();
    }
    return 0;
  }

  void drop_staged() {
    unmark_for_removal(staged_mark_);
    staged_mark_ = -1;
    if (!staged_.empty()) {
      ::DeleteFileW(staged_.c_str());
      staged_.clear();
    }
  }

  // Where the file system has POSIX semantics for a rename (NTFS since
  // Windows 10 1709), the staged file replaces the bulletin while this run
  // still holds it, which the share mode allows. Elsewhere (older Windows,
  // Wine) a held file cannot be replaced, so the bulletin is let go just
  // before MoveFileExW replaces it.
  DWORD rename_staged() {
    if (!rename_while_held()) {
      handle_.close();
      if (!::MoveFileExW(staged_.c_str(), final_.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return ::GetLastError();
      }
    }
    unmark_for_removal(staged_mark_);
    staged_mark_ = -1;
    staged_.clear();
    return 0;
  }

  // FileRenameInfoEx, which the headers name only for a newer Windows than
  // the program asks for; an older one refuses it, and the rename goes the
  // other way.
  static constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

  bool rename_while_held() {
    FileHandle staged(::CreateFileW(staged_.c_str(), DELETE | SYNCHRONIZE | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!staged.valid()) {
      return false;
    }
    std::size_t name_bytes = final_.size() * sizeof(wchar_t);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name_bytes);
    std::copy(final_.begin(), final_.end(), rename->FileName);
    return ::SetFileInformationByHandle(staged.get(), kRenameInfoEx, rename,
                                        static_cast<DWORD>(buffer.size())) &&
           ::FlushFileBuffers(staged.get());
  }

  // As before a staged file was possible: space reserved, the bytes written
  // from the start, the file cut to their length. A device or a pipe takes
  // the bytes where it stands.
  DWORD write_in_place() {
    HANDLE handle = handle_.get();
    std::string_view bytes = in_place_bytes_;
    if (!disk_file_) {
      return write_all(handle, bytes);
    }
    if (DWORD error = reserve(handle, bytes.size())) {
      return error;
    }
    LARGE_INTEGER start = {};
    if (!::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN)) {
      return ::GetLastError();
    }
    if (DWORD error = write_all(handle, bytes)) {
      return error;
    }
    // The file pointer stands at the new length: cut what is left there.
    if (!::SetEndOfFile(handle) || !::FlushFileBuffers(handle)) {
      return ::GetLastError();
    }
    return 0;
  }

  std::string path_;
  FileHandle handle_;
  std::wstring final_;  // the bulletin's file, links resolved
  FileId id_;
  bool disk_file_;
  bool created_;
  bool in_place_ = false;
  bool committed_ = false;
  std::string in_place_bytes_;
  std::wstring staged_;  // the staged file's path, while it exists
  int staged_mark_ = -1;
  int created_mark_ = -1;
};

bool wide_path(const std::string& path, std::wstring* wide) {
  return !path.empty() && from_oem_code_page(path, wide);
}

bool is_folder(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Why CreateFileW failed, in the words the sysop needs.
Status open_failure(Operation operation, const std::string& path, const std::wstring& wide,
                    DWORD error) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
    return held_elsewhere(operation, path, error);
  }
  if (error == ERROR_ACCESS_DENIED && is_folder(wide)) {
    return Status::failure(operation, path, kFolder);
  }
  return failure(operation, path, error);
}

Status open_for_reading(const std::string& path, std::unique_ptr<InputFile>* file) {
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

Status open_for_writing(const std::string& path, std::unique_ptr<BulletinFile>* file) {
  std::wstring wide;
  if (!wide_path(path, &wide)) {
    return failure(Operation::kOpenForWriting, path, ERROR_INVALID_NAME);
  }
  // Sharing only deletion denies reading and writing to everyone else for
  // as long as the handle lives, but lets the staged file be renamed over
  // the bulletin (and a new, still empty bulletin be removed) while it is
  // held; OPEN_ALWAYS creates a missing file and leaves an existing one's
  // content alone. A folder is refused by CreateFileW itself. The file's id
  // and size are read when it is opened, which needs the right to read
  // attributes (that right conflicts with no sharing mode).
  FileHandle handle(::CreateFileW(wide.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
  if (!handle.valid()) {
    return open_failure(Operation::kOpenForWriting, path, wide, ::GetLastError());
  }
  bool created = ::GetLastError() != ERROR_ALREADY_EXISTS;
  HandleInfo info = info_of(handle.get());
  *file = std::make_unique<WindowsScreenFile>(path, wide, handle.release(), info, created);
  return Status::success();
}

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

// Whether the access rights of the file or folder at `path` grant this
// process `wanted`, as CreateFileW would judge them. Where the rights
// cannot be read or judged (a share, a file system without them, an API
// that fails) nothing is refused here, and the open itself will say.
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

// Opening with no access at all (only the attributes) conflicts with no
// sharing mode, so a file another program holds can still be looked at.
Status inspect_path(const std::string& path, PathInfo* info) {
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
  }
  info->write_refusal = write_refusal(wide, *info, found.attributes);
  return Status::success();
}

}  // namespace

Status open_native_for_reading(const std::string& path, std::unique_ptr<InputFile>* file) {
  return open_for_reading(path, file);
}

Status open_native_bulletin(const std::string& path, std::unique_ptr<BulletinFile>* file) {
  return open_for_writing(path, file);
}

Status inspect_native_path(const std::string& path, PathInfo* info) {
  return inspect_path(path, info);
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

const bool kFileNamesKeepTrailingSpaces = false;

}  // namespace quorveld
