/*
 * Gathers everything a run or a look at one needs into a single Inputs, and answers questions
 * about it. The order of calls matters: the configuration comes first, since it names the log, the
 * templates and the bulletins; then the log is opened and scanned; last the bulletins are forecast
 * from the fields made out of both. InputReader does the reading and keeps its failures in the
 * facts, while the methods of Inputs work only on what was gathered. read_inputs goes through the
 * whole sequence for a caller that only looks.
 */
#include "reading/inputs.h"

#include <algorithm>
#include <utility>

#include "templates/template_codes.h"
#include "templates/template_fill.h"

namespace quorveld {

// Must come before scan, which hands these settings to the log; a later call replaces an earlier
// one. A date range alone still keeps one day (days_kept 0 becomes 1), and with neither a range
// nor days the scan gets a null pointer.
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
    read_templates();
  }
  return config.status;
}

// Gives each template value an entry of its own, even where reading fails: the failure stays in
// that entry's status, and the values after it are still read.
void InputReader::read_templates() {
  const Config& config = inputs_.config.loaded.config;
  for (int value : template_values(config)) {
    const std::string& path = templated_path(config, value);
    // A template that fills more than one bulletin is read once, so that
    // all of them are filled from the same bytes.
    auto same = std::ranges::find(inputs_.templates, path, &TemplateFacts::path);
    if (same != inputs_.templates.end()) {
      // Copied before the push_back, which may move the elements and leave `same` dangling. The
      // copy carries the status too, so a template that failed is not tried again.
      TemplateFacts again = *same;
      again.value = value;
      inputs_.templates.push_back(std::move(again));
      continue;
    }
    PathInfo info;
    if (look_ == InputLook::kLookingOnly && files_.inspect(path, &info).ok() && info.stream) {
      // Reading a FIFO or a terminal would take what a run reads, or wait.
      TemplateFacts unread;
      unread.value = value;
      unread.path = path;
      unread.status = Status::failure(Operation::kOpenForReading, path,
                                      "it is " + info.other_kind + ", which only a run reads");
      inputs_.templates.push_back(std::move(unread));
      continue;
    }
    inputs_.templates.push_back(read_template(files_, value, path));
  }
  for (ExtraBulletin& extra : extra_bulletins(config)) {
    ExtraBulletinFacts facts;
    facts.bulletin = std::move(extra);
    inputs_.extras.push_back(std::move(facts));
  }
}

// The pointer goes into `templates` and is good only until that vector grows. Null means the value
// has no template.
const TemplateFacts* Inputs::template_of(int value) const {
  for (const TemplateFacts& facts : templates) {
    if (facts.value == value) {
      return &facts;
    }
  }
  return nullptr;
}

// The first failure found, templates before extras. open_log can turn a good template into a
// failed one, so the answer may change after it.
Status Inputs::template_failure() const {
  for (const TemplateFacts& facts : templates) {
    if (!facts.status.ok()) {
      return facts.status;
    }
  }
  // A built-in bulletin without a template has its own writer to fall back on; an extra one has
  // none, so NONE is a failure here.
  for (const ExtraBulletinFacts& extra : extras) {
    if (extra.bulletin.template_path == kNone) {
      return Status::failure(Operation::kOpenForWriting, extra.bulletin.path,
                             "value " + std::to_string(extra.bulletin.template_value) +
                                 ", the template of " + extra.bulletin.name() +
                                 ", is NONE: nothing would fill it");
    }
  }
  return Status::success();
}

// The highest day number in use, not how many day codes there are: codes for days 1 and 7 give 7,
// and templates without any give 0.
std::size_t Inputs::days_the_templates_show() const {
  std::size_t days = 0;
  for (const TemplateFacts& facts : templates) {
    walk_codes(
        filled_part(facts.bytes),
        [&days](std::size_t, std::size_t, const TemplateCode& code) {
          if (is_day_field(code.field)) {
            days = std::max(days, static_cast<std::size_t>(code.day));
          }
        },
        [](std::size_t, std::string_view) {});
  }
  return days;
}

std::string Inputs::content_of(std::size_t k) const {
  const TemplateFacts* own = template_of(kBulletins[k].template_value);
  return own != nullptr ? fill_template_codes(own->bytes, fields, kBulletins[k].escape)
                        : kBulletins[k].write(fields);
}

std::string Inputs::content_of(const ExtraBulletin& extra) const {
  const TemplateFacts* own = template_of(extra.template_value);
  return own != nullptr ? fill_template_codes(own->bytes, fields, extra.escape) : std::string();
}

void InputReader::refuse_templates_read_otherwise() {
  std::optional<FileId> log_id;
  if (log_open_) {
    log_id = inputs_.log.id;
  }
  const std::vector<TakenFile> read = files_a_run_reads(inputs_.config.loaded, log_id);
  for (TemplateFacts& facts : inputs_.templates) {
    if (std::optional<std::string> reason = why_not_a_template(files_, facts, read)) {
      facts.status = Status::failure(Operation::kOpenForReading, facts.path, *reason);
      facts.bytes.clear();
    }
  }
}

// The templates are checked whatever came of the log, since one may also name the configuration
// file. The check waits until here because the log's id is known only once it is open.
Status InputReader::open_log(BeforeRead before_read) {
  Status opened = open_the_log(std::move(before_read));
  refuse_templates_read_otherwise();
  return opened;
}

// A log that is switched off or left unread counts as success but leaves log_open_ false, which is
// how scan knows to read nothing.
Status InputReader::open_the_log(BeforeRead before_read) {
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
    // An empty hook is replaced by one that does nothing; binding to a const reference keeps that
    // temporary alive to the end of the block.
    const ProgressHook& told = progress ? progress : ProgressHook([](std::int64_t) {});
    log.read = log_.scan(told, day_settings_ ? &*day_settings_ : nullptr, &log.stats, &log.days);
    log.bytes = log_.stored_bytes();
  }
  // Made even where the log is not open or its scan failed, from whatever the statistics then
  // hold.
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
  const std::vector<PlannedBulletin> planned = inputs_.planned_bulletins();
  std::vector<PlannedContent> contents;
  // Kept in the order of `planned`, so that forecast k below belongs to planned bulletin k.
  for (const PlannedBulletin& bulletin : planned) {
    contents.push_back({bulletin.path, inputs_.content_of(bulletin)});
  }
  const std::vector<BulletinForecast> forecasts = forecast_bulletins(
      files_, contents, files_a_run_reads(inputs_.config.loaded, log_id, inputs_.templates));
  auto take = [this](auto& facts, const BulletinForecast& forecast, const std::string& path) {
    // Assigns only the forecast part of the facts; the path and the other members set earlier stay
    // as they are.
    static_cast<BulletinForecast&>(facts) = forecast;
    if (forecast.outcome == BulletinOutcome::kCreated) {
      facts.name_in_other_case = files_.name_in_other_case(path);
    }
  };
  for (std::size_t k = 0; k < planned.size(); ++k) {
    if (planned[k].built_in) {
      take(inputs_.bulletins[*planned[k].built_in], forecasts[k], planned[k].path);
    } else {
      take(inputs_.extras[*planned[k].extra], forecasts[k], planned[k].path);
    }
  }
}

// Built-in bulletins switched off are left out, so a position here is not an index into
// kBulletins: with the first one NONE, planned[0].built_in is 1. Each entry sets either built_in
// or extra, which later code relies on to choose between them.
std::vector<PlannedBulletin> Inputs::planned_bulletins() const {
  std::vector<PlannedBulletin> planned;
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    if (bulletins[k].path != kNone) {
      planned.push_back({bulletins[k].path, std::string(kBulletins[k].name), k, std::nullopt});
    }
  }
  for (std::size_t k = 0; k < extras.size(); ++k) {
    // Pairs count from 0 but are named from 1: pair 0 is "Extra 1".
    planned.push_back({extras[k].bulletin.path,
                       "Extra " + std::to_string(extras[k].bulletin.pair + 1), std::nullopt, k});
  }
  return planned;
}

std::string Inputs::content_of(const PlannedBulletin& bulletin) const {
  return bulletin.built_in ? content_of(*bulletin.built_in)
                           : content_of(extras[*bulletin.extra].bulletin);
}

Inputs read_inputs(FileSystem& files, const std::string& config_path, const DateRange& dates) {
  InputReader reader(files, InputLook::kLookingOnly);
  reader.count(dates, 1);
  if (reader.read_config(config_path).ok()) {
    // As a run counts them for the templates' days.
    reader.count(dates, std::max<std::size_t>(1, reader.inputs().days_the_templates_show()));
    if (reader.open_log().ok()) {
      // A failure is kept in the log's facts, which the check judges.
      static_cast<void>(reader.scan());
    }
    // Runs even when the log did not open, so the bulletins are still forecast.
    reader.look_at_bulletins();
  }
  return reader.inputs();
}

}  // namespace quorveld
