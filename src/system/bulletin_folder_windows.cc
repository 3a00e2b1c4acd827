// The folder of a bulletin on Windows (windows_folders.h).
#include "system/windows_folders.h"

#include <cstdint>
#include <iterator>

namespace quorveld {
namespace {

// The names of this program's staged files for the bulletin `name`:
// ".NAME.quorveld-" and six letters or digits, in the bulletin's folder.
constexpr std::wstring_view kStagedMark = L".quorveld-";
constexpr std::size_t kStagedLetters = 6;

bool is_staged_name(std::wstring_view candidate, std::wstring_view name) {
  // For NEWS.TXT the prefix is 1 + 8 + 10 = 19, so only names of 25 characters pass. The length is
  // checked first because the comparisons after it read that far.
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

}  // namespace

// The index after the last slash, or 0 for a bare name: C:\BBS\NEWS.TXT gives 7.
std::wstring::size_type name_start(const std::wstring& path) {
  std::wstring::size_type slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? 0 : slash + 1;
}

std::wstring staged_path(const std::wstring& bulletin, unsigned attempt) {
  static constexpr wchar_t kLetters[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  // At the same tick another process id or attempt still gives another value: the two fill
  // separate halves, and multiplying by an odd number merges none.
  std::uint64_t mixed = (static_cast<std::uint64_t>(now.QuadPart) ^
                         (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^ attempt) *
                        0x9E3779B97F4A7C15ull;
  std::wstring::size_type start = name_start(bulletin);
  std::wstring path =
      bulletin.substr(0, start) + L"." + bulletin.substr(start) + std::wstring(kStagedMark);
  for (std::size_t k = 0; k < kStagedLetters; ++k) {
    // std::size counts the closing NUL, so the remainder is taken by 62 and never picks it.
    path.push_back(kLetters[(mixed >> (8 * k)) % (std::size(kLetters) - 1)]);
  }
  return path;
}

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
    // The search pattern is wider than a staged name, so each match is checked in full before it
    // is deleted.
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
        is_staged_name(found.cFileName, name)) {
      ::DeleteFileW((folder + found.cFileName).c_str());
    }
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

// Relative paths and other letter cases of a folder become one full upper-case path, and so one
// mutex name.
DWORD FolderLock::take(const std::wstring& folder) {
  std::wstring full(MAX_PATH + 1, L'\0');
  DWORD length =
      ::GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // A length of 0 is a failure and one beyond the buffer a size still needed; both leave the path
  // empty.
  full.resize(length > 0 && length < full.size() ? length : 0);
  ::CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
  // The path is hashed because a mutex name may hold no backslash after its prefix; runs exclude
  // each other only while they compute the same number.
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (wchar_t c : full) {
    hash = (hash ^ static_cast<std::uint16_t>(c)) * 0x100000001B3ull;
  }
  std::wstring hex;
  for (int shift = 60; shift >= 0; shift -= 4) {
    hex.push_back(L"0123456789abcdef"[(hash >> shift) & 0xF]);
  }
  // Global reaches all sessions of the machine; Local, tried when that fails, only this one.
  for (const wchar_t* space : {L"Global\\", L"Local\\"}) {
    mutex_ =
        ::CreateMutexW(nullptr, FALSE, (space + std::wstring(L"quorveld-folder-") + hex).c_str());
    if (mutex_ != nullptr) {
      break;
    }
  }
  if (mutex_ == nullptr) {
    return 0;  // no lock to be had: the shared modes still keep two runs apart
  }
  DWORD waited = ::WaitForSingleObject(mutex_, 0);
  // An abandoned mutex, whose owner ended without releasing it, now belongs to this thread, so it
  // counts as taken.
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
    return 0;
  }
  ::CloseHandle(mutex_);
  mutex_ = nullptr;
  return ERROR_SHARING_VIOLATION;
}

}  // namespace quorveld
