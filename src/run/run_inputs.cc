#include "run/run_inputs.h"

#include "input/config_reader.h"
#include "run/console_texts.h"

namespace quorveld {
std::string config_path_for(const std::vector<std::string>& arguments) {
  return arguments.size() == 1 ? arguments[0] : std::string(kDefaultConfigPath);
}

std::optional<std::string> many_arguments_note(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) {
    return std::nullopt;
  }
  return std::to_string(arguments.size()) +
         " arguments given; a path with spaces needs quotes; reading " +
         std::string(kDefaultConfigPath);
}

Status load_config(FileSystem& files, const std::string& path, LoadedConfig* loaded,
                   ConfigSources* sources) {
  loaded->path = path;
  std::unique_ptr<InputFile> file;
  Status opened = files.open_config(path, &file);
  if (!opened.ok()) {
    return opened;
  }
  loaded->id = file->id();
  WithoutByteOrderMark text(*file);
  TextReader reader(text, kConfigBufferSize);
  return read_config(reader, &loaded->config, sources);
}

Status OpenLog::open(FileSystem& files, const std::string& path, Console& console) {
  std::unique_ptr<InputFile> file;
  Status opened = files.open_log(path, &file);
  if (!opened.ok()) {
    return opened;
  }
  file_ = std::make_unique<ShowingConsoleInput>(std::move(file), console);
  reader_ = std::make_unique<TextReader>(*file_);
  return Status::success();
}

Status OpenLog::scan(const ProgressHook& progress, LogStats* stats) {
  return scan_log(*reader_, progress, stats);
}

Status OpenLog::scan_days(const ProgressHook& progress, const DaySettings& settings,
                          LogStats* stats, LogDays* days) {
  return scan_log_days(*reader_, progress, settings, stats, days);
}

}  // namespace quorveld
