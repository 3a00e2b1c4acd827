// Bulletins on Windows. A bulletin is opened sharing nothing but deletion,
// so while this run holds it no other program can read or write it, and a
// second run fails to open it instead of mixing two bulletins. Its new
// content is written whole to a staged file beside it, flushed, and moved
// over it with MoveFileExW (REPLACE_EXISTING | WRITE_THROUGH), which
// replaces the file in one step; only a bulletin that cannot be replaced
// that way is written in place.
#include <windows.h>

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

}  // namespace

Status open_native_bulletin(const std::string& path, std::unique_ptr<BulletinFile>* file) {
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

}  // namespace quorveld
