// The arguments on Windows. argv is already in the ANSI code page, with every
// character outside it replaced by its nearest look-alike or a question mark,
// which is a different file name; so the UTF-16 command line is split again
// and each argument converted to the OEM code page, checked to come back
// unchanged.
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "system/command_line.h"
#include "system/windows_text.h"

namespace quorveld {
namespace {

struct LocalFreeDeleter {
  void operator()(LPWSTR* words) const { ::LocalFree(words); }
};

// The argument with every character the OEM code page lacks written as
// <U+20AC>, so that the line on standard error can show it; `first` is told
// the first such character.
std::string shown_argument(const std::wstring& word, std::string* first) {
  std::string shown;
  for (std::size_t at = 0; at < word.size();) {
    bool pair =
        IS_HIGH_SURROGATE(word[at]) && at + 1 < word.size() && IS_LOW_SURROGATE(word[at + 1]);
    std::wstring character = word.substr(at, pair ? 2 : 1);
    at += character.size();
    std::string bytes;
    if (to_oem_code_page(character, &bytes)) {
      shown += bytes;
      continue;
    }
    char32_t code_point =
        pair ? 0x10000 + ((character[0] - 0xD800) << 10) + (character[1] - 0xDC00) : character[0];
    std::string name = code_point_name(code_point);
    if (first->empty()) {
      *first = name;
    }
    shown += "<" + name + ">";
  }
  return shown;
}

}  // namespace

std::span<const std::string_view> help_spellings() {
  static constexpr std::string_view kSpellings[] = {"/?", "/h", "-?", "-h", "--help"};
  return kSpellings;
}

std::span<const std::string_view> check_spellings() {
  static constexpr std::string_view kSpellings[] = {"--check", "/check"};
  return kSpellings;
}

std::span<const std::string_view> preview_spellings() {
  static constexpr std::string_view kSpellings[] = {"--preview", "/preview"};
  return kSpellings;
}

bool is_option_like(std::string_view argument) {
  return argument.starts_with('-') || argument.starts_with('/');
}

bool spells(std::string_view argument, std::string_view spelling) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return argument.size() == spelling.size() &&
         std::equal(argument.begin(), argument.end(), spelling.begin(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

Status command_line_arguments(int, char**, std::vector<std::string>* arguments) {
  int count = 0;
  std::unique_ptr<LPWSTR, LocalFreeDeleter> words(
      ::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (words == nullptr) {
    return Status::failure(Operation::kReadCommandLine, "the command line",
                           system_message(::GetLastError()));
  }
  arguments->clear();
  for (int i = 1; i < count; ++i) {
    std::string argument;
    if (!to_oem_code_page(words.get()[i], &argument)) {
      std::string character;
      std::string shown = shown_argument(words.get()[i], &character);
      return Status::failure(Operation::kReadCommandLine, shown,
                             "argument " + std::to_string(i) + " holds " + character +
                                 ", a character that the OEM code page (" +
                                 std::to_string(::GetOEMCP()) + ") cannot hold");
    }
    arguments->push_back(std::move(argument));
  }
  return Status::success();
}

}  // namespace quorveld
