#include "reading/inputs.h"

#include <algorithm>
#include <utility>

namespace quorveld {

void InputReader::count(const DateRange& dates, std::size_t days_kept, DayGrouping group) {
  if (dates.any() || days_kept > 0) {
    day_settings_ = DaySettings{std::max<std::size_t>(days_kept, 1), dates, group};
  } else {
    day_settings_.reset();
  }
}

Status InputReader::read_config(const std::string& path) {
  ConfigFacts& config = inputs_.config;
  read_config_facts(files_, path, looks(), &config);
  if (config.status.ok()) {
    for (std::size_t k = 0; k < kBulletins.size(); ++k) {
      inputs_.bulletins[k].kind = &kBulletins[k];
      inputs_.bulletins[k].path = kBulletins[k].path_in(config.loaded.config);
    }
  }
  return config.status;
}

Status InputReader::open_log(BeforeRead before_read) {
  LogFacts& log = inputs_.log;
  const std::string& path = inputs_.config.loaded.config.log_path;
  log.switched_off = path == kNone;
  if (log.switched_off) {
    return Status::success();
  }
  if (looks()) {
    PathInfo info;
    if (files_.inspect(path, &info).ok() && info.kind == PathInfo::Kind::kOther) {
      log.other_kind = info.other_kind;
      log.unread = look_ == InputLook::kLookingOnly && info.stream;
    }
    if (log.unread) {
      return Status::success();
    }
  }
  log.opened = log_.open(files_, path, std::move(before_read), looks());
  if (!log.opened.ok()) {
    if (looks()) {
      log.name_in_other_case = files_.name_in_other_case(path);
    }
    return log.opened;
  }
  log.id = log_.id();
  log_open_ = true;
  return Status::success();
}

Status InputReader::scan(const ProgressHook& progress) {
  LogFacts& log = inputs_.log;
  if (log_open_) {
    const ProgressHook& told = progress ? progress : ProgressHook([](std::int64_t) {});
    log.read = log_.scan(told, day_settings_ ? &*day_settings_ : nullptr, &log.stats, &log.days);
    log.bytes = log_.stored_bytes();
  }
  make_fields();
  return log.read;
}

void InputReader::make_fields() {
  const LogFacts& log = inputs_.log;
  inputs_.fields = named_fields(inputs_.config.loaded.config, log.stats, log.days);
  fields_made_ = true;
}

void InputReader::look_at_bulletins() {
  if (!inputs_.config.status.ok()) {
    return;
  }
  if (!fields_made_) {
    make_fields();
  }
  // The log has an id only where it opened.
  std::optional<FileId> log_id;
  if (log_open_) {
    log_id = inputs_.log.id;
  }
  const auto forecasts = forecast_bulletins(files_, inputs_.config.loaded.config, inputs_.fields,
                                            files_a_run_reads(inputs_.config.loaded, log_id));
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    BulletinFacts& bulletin = inputs_.bulletins[k];
    static_cast<BulletinForecast&>(bulletin) = forecasts[k];
    if (bulletin.outcome == BulletinOutcome::kCreated) {
      bulletin.name_in_other_case = files_.name_in_other_case(bulletin.path);
    }
  }
}

Inputs read_inputs(FileSystem& files, const std::string& config_path, const DateRange& dates) {
  InputReader reader(files, InputLook::kLookingOnly);
  reader.count(dates, 1);
  if (reader.read_config(config_path).ok()) {
    if (reader.open_log().ok()) {
      // A failure is kept in the log's facts, which the check judges.
      static_cast<void>(reader.scan());
    }
    reader.look_at_bulletins();
  }
  return reader.inputs();
}

}  // namespace quorveld
