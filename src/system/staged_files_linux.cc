// The staged files of bulletins on Linux (posix_files.h): their names, and
// their making.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

#include "system/interrupts.h"
#include "system/posix_files.h"
#include "system/posix_removals.h"

namespace quorveld {
namespace {

// The names of this program's staged files for the bulletin `name`:
// ".NAME.quorveld-" and six letters or digits.
constexpr std::string_view kStagedMark = ".quorveld-";
constexpr std::size_t kStagedLetters = 6;

}  // namespace

bool is_staged_name(std::string_view candidate, std::string_view name) {
  std::size_t prefix = 1 + name.size() + kStagedMark.size();
  // The length is compared first, so the substr calls below start inside the candidate and cannot
  // throw. For the bulletin "NEWS" the prefix is 1 + 4 + 10 = 15, and a match has 21 characters.
  if (candidate.size() != prefix + kStagedLetters || !candidate.starts_with('.') ||
      candidate.substr(1, name.size()) != name ||
      candidate.substr(1 + name.size(), kStagedMark.size()) != kStagedMark) {
    return false;
  }
  for (char c : candidate.substr(prefix)) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
      return false;
    }
  }
  return true;
}

std::string staged_name(std::string_view name) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kStagedLetters];
  // With GRND_NONBLOCK the call fails rather than waits while the system's random pool is not
  // ready; the clock and the process id then stand in. A repeated name is caught by O_EXCL in
  // make_staged_file(), which tries another.
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t mixed = static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ull ^
                          static_cast<std::uint64_t>(::getpid());
    for (unsigned char& byte : random) {
      // Shifts before it takes each byte, so the six come from bits 8 to 55.
      byte = static_cast<unsigned char>(mixed >>= 8);
    }
  }
  std::string staged = "." + std::string(name) + std::string(kStagedMark);
  for (unsigned char byte : random) {
    // The 1 taken off is the array's closing null, which leaves 62 letters: byte 255 gives 255 %
    // 62 = 7, an 'H'.
    staged.push_back(kLetters[byte % (sizeof kLetters - 1)]);
  }
  return staged;
}

bool staged_name_fits(std::string_view name) {
  // With NAME_MAX at 255, the longest bulletin name that passes has 238 bytes.
  return 1 + name.size() + kStagedMark.size() + kStagedLetters <= NAME_MAX;
}

int make_staged_file(int folder, std::string_view name, mode_t mode, StagedFile* staged) {
  DeferredInterrupts held;
  for (int tries = 0; tries < 100; ++tries) {
    std::string candidate = staged_name(name);
    staged->fd = FileDescriptor(::openat(
        folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (staged->fd.get() >= 0) {
      if (::fstat(staged->fd.get(), &staged->made) != 0) {
        // Kept before unlinkat, which may change errno. Without its device and inode the file
        // could not be marked, so it is removed at once.
        int error = errno;
        ::unlinkat(folder, candidate.c_str(), 0);
        staged->fd.reset(-1);
        return error;
      }
      staged->mark = mark_for_removal(folder, candidate, staged->made.st_dev, staged->made.st_ino);
      staged->name = std::move(candidate);
      return 0;
    }
    // Only a name already taken is worth another try.
    if (errno != EEXIST) {
      return errno;
    }
  }
  return EEXIST;
}

}  // namespace quorveld
