/*
 * Compares options byte for byte with fixed spellings, and copies argv's bytes without converting
 * them.
 */
#include "system/command_line.h"

namespace quorveld {

std::span<const std::string_view> help_spellings() {
  // Static, because the returned span only points at the array, which must outlive the call.
  static constexpr std::string_view kSpellings[] = {"-h", "--help"};
  return kSpellings;
}

std::span<const std::string_view> check_spellings() {
  static constexpr std::string_view kSpellings[] = {"--check"};
  return kSpellings;
}

std::span<const std::string_view> preview_spellings() {
  static constexpr std::string_view kSpellings[] = {"--preview"};
  return kSpellings;
}

bool is_option_like(std::string_view argument) {
  return argument.starts_with('-');
}

bool spells(std::string_view argument, std::string_view spelling) {
  return argument == spelling;
}

Status command_line_arguments(int argc, char** argv, std::vector<std::string>* arguments) {
  // Skips the program's name; with argc 0 both ends are argv, and the list becomes empty.
  arguments->assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Status::success();
}

}  // namespace quorveld
