// Bulletins on Windows: the calls BulletinFile makes (bulletin_file.h). A
// bulletin is opened sharing nothing but deletion, so while this run holds it
// no other program can read or write it, and its folder is held by a named
// mutex, which needs no bulletin to exist: a second run fails to open it
// instead of mixing two bulletins. Its new content is written whole to a
// staged file beside it, flushed, and swapped in by ReplaceFileW, which keeps
// the bulletin's attributes and access list and moves last night's content
// to a backup name until every bulletin is in. A missing bulletin appears
// only by MoveFileExW of its complete staged file, which never replaces a
// file that appeared meanwhile.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <vector>

#include "system/interrupts.h"
#include "system/native_files.h"
#include "system/windows_files.h"
#include "system/windows_folders.h"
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

// The attributes a staged file takes over from the bulletin.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

class WindowsBulletin final : public BulletinCalls {
 public:
  // `resolved` is the bulletin's file, links resolved, and `info` what its
  // handle tells (nothing where it is missing).
  WindowsBulletin(std::string path, std::wstring resolved, HANDLE handle, const HandleInfo& info,
                  bool readable, std::unique_ptr<FolderLock> folder_lock)
      : path_(std::move(path)),
        handle_(handle),
        missing_(!handle_.valid()),
        readable_(readable),
        final_(std::move(resolved)),
        info_(info),
        folder_lock_(std::move(folder_lock)) {}

  std::optional<FileId> id() const override {
    return missing_ ? std::nullopt : std::optional<FileId>(info_.id);
  }
  bool missing() const override { return missing_; }

  std::string why_in_place() override {
    if (missing_) {
      return "";
    }
    BY_HANDLE_FILE_INFORMATION file = {};
    if (!info_.disk_file || !::GetFileInformationByHandle(handle_.get(), &file)) {
      return std::string(kNotARegularFile);
    }
    attributes_ = file.dwFileAttributes & kKeptAttributes;
    return file.nNumberOfLinks > 1 ? std::string(kOtherLinks) : "";
  }

  void remove_leftovers() override { quorveld::remove_leftovers(final_); }

  // Where the disk has no room for the staged file, the bulletin is written
  // in place, into the space it holds.
  Status write_staged(std::string_view bytes, std::string* in_place) override {
    FileHandle staged(INVALID_HANDLE_VALUE);
    DWORD error = make_staged(&staged);
    if (error == ERROR_ACCESS_DENIED) {
      *in_place = no_new_file_reason(system_message(error));
      return Status::success();
    }
    if (error == 0) {
      error = write_all(staged.get(), bytes);
    }
    if (error == 0 && !::FlushFileBuffers(staged.get())) {
      error = ::GetLastError();
    }
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) {
      staged.close();
      remove_staged();
      *in_place = no_room_reason(system_message(error));
      return Status::success();
    }
    if (error != 0) {
      return failure(Operation::kWrite, path_, error);
    }
    if (!staged.close()) {
      return failure(Operation::kClose, path_, ::GetLastError());
    }
    return Status::success();
  }

  bool read_last_night(std::string* bytes) override {
    LARGE_INTEGER start = {};
    if (!readable_ || !info_.disk_file ||
        !::SetFilePointerEx(handle_.get(), start, nullptr, FILE_BEGIN)) {
      return false;
    }
    bytes->clear();
    std::vector<char> buffer(65536);
    for (;;) {
      DWORD got = 0;
      if (!::ReadFile(handle_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                      nullptr)) {
        return false;
      }
      if (got == 0) {
        return true;
      }
      bytes->append(buffer.data(), got);
    }
  }

  Status swap_in(bool* reversible, bool* changed) override {
    *reversible = true;
    DWORD error = missing_ ? appear() : replace(changed);
    return error == 0 ? Status::success() : failure(Operation::kWrite, path_, error);
  }

  Status swap_back() override {
    BOOL moved = missing_ ? ::DeleteFileW(final_.c_str())
                          : ::MoveFileExW(backup_.c_str(), final_.c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!moved) {
      return failure(Operation::kWrite, path_, ::GetLastError());
    }
    forget(&backup_, &backup_mark_);
    return Status::success();
  }

  // Every move is written through.
  Status flush_folder() override { return Status::success(); }

  Status write_in_place(std::string_view bytes, bool* changed) override {
    DWORD error = overwrite(bytes, changed);
    return error == 0 ? Status::success() : failure(Operation::kWrite, path_, error);
  }

  // The name goes before its mark, so an interrupt between the two finds
  // nothing to remove. A name that stays is kept for the run to tell.
  void remove_staged() override {
    for (auto [name, mark] :
         {std::pair{&staged_, &staged_mark_}, std::pair{&backup_, &backup_mark_}}) {
      if (!name->empty() && !::DeleteFileW(name->c_str())) {
        left(*name, ::GetLastError());
      }
      forget(name, mark);
    }
  }

  std::vector<std::string> left_behind() const override { return left_behind_; }

  // The bulletin is open with no sharing at all: no other program has it
  // open to lock any part of it.
  Status hold_for_writing_in_place() override { return Status::success(); }

  void release() override {
    handle_.close();
    folder_lock_.reset();
  }

 private:
  void left(const std::wstring& path, DWORD error) {
    if (error != ERROR_FILE_NOT_FOUND) {
      std::string shown;
      to_oem_code_page(path.substr(name_start(path)), &shown);
      left_behind_.push_back(shown + " (" + system_message(error) + ")");
    }
  }

  static void forget(std::wstring* name, int* mark) {
    unmark_for_removal(*mark);
    *mark = -1;
    name->clear();
  }

  // Makes the staged file and marks it for an interrupt to remove, with
  // interrupts held off between the two.
  DWORD make_staged(FileHandle* staged) {
    DeferredInterrupts held;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      std::wstring path = staged_path(final_, attempt);
      *staged = FileHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                         CREATE_NEW, attributes_ | FILE_ATTRIBUTE_NORMAL, nullptr));
      DWORD error = ::GetLastError();
      if (staged->valid()) {
        staged_ = path;
        staged_mark_ = mark_for_removal(staged_);
        return 0;
      }
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
        return error;
      }
    }
    return ERROR_FILE_EXISTS;
  }

  // Without MOVEFILE_REPLACE_EXISTING, a file that took the name meanwhile
  // stays.
  DWORD appear() {
    if (!::MoveFileExW(staged_.c_str(), final_.c_str(), MOVEFILE_WRITE_THROUGH)) {
      return ::GetLastError();
    }
    forget(&staged_, &staged_mark_);
    return 0;
  }

  // ReplaceFileW moves last night's content to the backup name and the
  // staged file to the bulletin's, keeping the bulletin's attributes and
  // access list. Where it cannot while this run holds the bulletin (older
  // Windows), the bulletin is let go first: the folder's lock still keeps
  // other runs out. Should it fail half-way, with last night's under the
  // backup name and the staged file under its own, last night's is moved
  // back at once.
  DWORD replace(bool* changed) {
    for (unsigned attempt = 0; backup_.empty() && attempt < 100; ++attempt) {
      std::wstring path = staged_path(final_, attempt + 100);
      if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        backup_ = path;
        backup_mark_ = mark_for_removal(backup_);
      }
    }
    DWORD error = replace_file();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED) {
      handle_.close();
      error = replace_file();
    }
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 &&
        !::MoveFileExW(backup_.c_str(), final_.c_str(), MOVEFILE_WRITE_THROUGH)) {
      *changed = true;
    }
    if (error != 0) {
      return error;
    }
    forget(&staged_, &staged_mark_);
    return 0;
  }

  DWORD replace_file() {
    return ::ReplaceFileW(final_.c_str(), staged_.c_str(), backup_.c_str(),
                          REPLACEFILE_WRITE_THROUGH, nullptr, nullptr)
               ? 0
               : ::GetLastError();
  }

  // As before a staged file was possible: space reserved, the bytes written
  // from the start, the file cut to their length. A device or a pipe takes
  // the bytes where it stands.
  DWORD overwrite(std::string_view bytes, bool* changed) {
    HANDLE handle = handle_.get();
    if (!info_.disk_file) {
      *changed = true;
      return write_all(handle, bytes);
    }
    if (DWORD error = reserve(handle, bytes.size())) {
      return error;
    }
    LARGE_INTEGER start = {};
    if (!::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN)) {
      return ::GetLastError();
    }
    *changed = true;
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
  FileHandle handle_;  // the bulletin; none where it was missing
  bool missing_;
  bool readable_;       // whether the handle may read last night's content
  std::wstring final_;  // the bulletin's file, links resolved
  HandleInfo info_;
  DWORD attributes_ = 0;  // those of the bulletin the staged file takes
  std::unique_ptr<FolderLock> folder_lock_;
  std::wstring staged_;  // the staged file's path, while it has one
  int staged_mark_ = -1;
  std::wstring backup_;  // where last night's content goes, while it may be there
  int backup_mark_ = -1;
  std::vector<std::string> left_behind_;
};

// Sharing only deletion denies reading and writing to everyone else for as
// long as the handle lives, but lets the bulletin be replaced while it is
// held; reading is asked for too where the rights allow it, so that a
// bulletin written in place can be put back. The file's id and size are
// read when it is opened, which needs the right to read attributes (that
// right conflicts with no sharing mode).
HANDLE open_existing(const std::wstring& wide, bool* readable) {
  *readable = true;
  HANDLE handle =
      ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
    *readable = false;
    handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  return handle;
}

}  // namespace

Status open_native_bulletin(const std::string& path, std::unique_ptr<BulletinFile>* file) {
  std::wstring wide;
  if (!wide_path(path, &wide)) {
    return failure(Operation::kOpenForWriting, path, ERROR_INVALID_NAME);
  }
  bool readable = false;
  FileHandle handle(open_existing(wide, &readable));
  if (!handle.valid()) {
    DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) {
      return open_failure(Operation::kOpenForWriting, path, wide, error);
    }
    // A missing bulletin is only looked at: its folder must take new files.
    std::wstring folder = folder_of(wide);
    if (!is_folder(folder)) {
      return failure(Operation::kOpenForWriting, path, ERROR_PATH_NOT_FOUND);
    }
    if (!rights_allow(folder, FILE_ADD_FILE)) {
      return failure(Operation::kOpenForWriting, path, ERROR_ACCESS_DENIED);
    }
  }
  const HandleInfo info = handle.valid() ? info_of(handle.get()) : HandleInfo();
  std::wstring resolved = handle.valid() ? final_path(handle.get(), wide) : wide;
  // Where there is no disk file (a device, a pipe) no file is made either.
  auto folder_lock = std::make_unique<FolderLock>();
  if (DWORD error =
          !handle.valid() || info.disk_file ? folder_lock->take(folder_of(resolved)) : 0) {
    return Status::failure(Operation::kOpenForWriting, path,
                           "its folder is held by another program (" + system_message(error) + ")");
  }
  *file = std::make_unique<BulletinFile>(
      path, std::make_unique<WindowsBulletin>(path, std::move(resolved), handle.release(), info,
                                              readable, std::move(folder_lock)));
  return Status::success();
}

}  // namespace quorveld
