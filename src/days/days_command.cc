/*
 * Builds a report of the days in a log, as a table or as JSON, and either returns it as output or
 * puts it in a file. show_days() keeps a fixed order: configuration, check of the output path,
 * log, output file, scan, text, replacement. A step that fails is reported and ends the run
 * through `finish`, which lets the log go and yields the exit code. An output path that the first
 * check refuses goes back as a reason in the outcome instead.
 */
#include "days/days_command.h"

#include <memory>

#include "base/visible_text.h"
#include "bulletins/bulletin_list.h"
#include "bulletins/dos_text.h"
#include "days/days_json.h"
#include "days/days_table.h"
#include "input/config.h"
#include "reading/bulletin_target.h"
#include "reading/inputs.h"
#include "run/command_end.h"
#include "run/run_options.h"
#include "system/native_console.h"
#include "system/native_file_system.h"
#include "system/standard_error.h"

namespace quorveld {
namespace {

// The id of the file at `path`, where there is one.
std::optional<FileId> id_at(FileSystem& files, const std::string& path) {
  PathInfo info;
  return files.inspect(path, &info).ok() ? file_id_of(info) : std::nullopt;
}

// The files the output may not be: those a run reads (the log by `log_id`,
// or by its path where it is not open yet) and its bulletins.
std::vector<TakenFile> files_of_a_run(FileSystem& files, const LoadedConfig& config,
                                      const std::optional<FileId>& log_id) {
  std::vector<TakenFile> taken =
      files_a_run_reads(config, log_id ? log_id : id_at(files, config.config.log_path));
  for (const BulletinKind& bulletin : kBulletins) {
    const std::string& path = bulletin.path_in(config.config);
    // kNone stands for no file, so there is nothing to keep the output away from. A bulletin that
    // does not exist yet is still listed by its path, with an empty id.
    if (path != kNone) {
      taken.push_back({TakenFile::Role::kBulletin, path, id_at(files, path)});
    }
  }
  return taken;
}

// What the file holds: the lines as this system's text files end them.
std::string file_bytes(std::string text) {
  if (!kTextLinesEndWithCrLf) {
    return text;
  }
  DosText bytes;
  bytes.add(text);
  return bytes.take();
}

DaysOutcome ended(std::string output, int exit_code) {
  return DaysOutcome{std::move(output), exit_code, std::nullopt};
}

}  // namespace

DaysOutcome show_days(FileSystem& files, const DaysRequest& request,
                      const ErrorSink& standard_error) {
  CommandEnd end(standard_error);
  InputReader reader(files);
  reader.count(request.dates, request.days, request.group);
  if (std::optional<std::string> note = many_arguments_note(request.operands)) {
    end.note(*note);
  }
  // The log is let go of before the file written is closed, as a run does.
  auto finish = [&](int exit_code, BulletinFile* written = nullptr) {
    reader.close_log();
    if (written != nullptr) {
      end.close(*written);
    }
    return end.tell(exit_code);
  };
  auto failed = [&end](const Status& status) {
    if (!status.ok()) {
      end.fail(status);
    }
    return !status.ok();
  };
  std::string config_path = config_path_for(request.operands);
  if (failed(reader.read_config(config_path))) {
    return ended("", finish(1));
  }
  const LoadedConfig& config = reader.inputs().config.loaded;
  const std::optional<std::string>& output = request.output;
  if (output) {
    std::vector<TakenFile> taken = files_of_a_run(files, config, std::nullopt);
    if (std::optional<std::string> reason =
            why_not_a_bulletin(files, *output, id_at(files, *output), taken)) {
      // The reason travels in the outcome beside exit code 0, so a caller has to look at it before
      // the code.
      return DaysOutcome{
          "", 0,
          std::string(kOutputOption) + " " + visible_text(*output) + ": " + visible_text(*reason)};
    }
  }
  if (failed(reader.open_log())) {
    return ended("", finish(1));
  }
  if (reader.inputs().log.switched_off) {
    end.note(config_path + ": the log is switched off (NONE): there are no days to show");
    return ended("", finish(1));
  }
  std::unique_ptr<BulletinFile> file;
  // The check runs again now that the log is open, with the id of the very file being read. Doing
  // this before the scan means that an output that cannot be opened ends the run before that work.
  if (output && failed(open_checked_bulletin(
                    files, *output, files_of_a_run(files, config, reader.log().id()), &file))) {
    return ended("", finish(1));
  }
  if (failed(reader.scan())) {
    return ended("", finish(1));
  }
  const Inputs& inputs = reader.inputs();
  DaysReport report{config_path, config.config, inputs.log.stats, inputs.log.days};
  std::string text = request.form == DaysForm::kJson ? days_json(report) : days_table(report);
  if (!file) {
    return ended(std::move(text), finish(0));
  }
  Status staged = file->stage(file_bytes(std::move(text)));
  // Only bytes that were staged without an error may replace the file; replace() takes a list,
  // here of one.
  if (staged.ok()) {
    BulletinFile* alone[] = {file.get()};
    staged = end.replace(alone);
  }
  // The answer is not needed: after a failure too, finish() has to close the file.
  failed(staged);
  return ended("", finish(0, file.get()));
}

DaysOutcome days_command(const DaysRequest& request) {
  auto files = open_native_file_system();
  DaysOutcome outcome = show_days(*files, request, write_standard_error);
  // The output is empty when the report went to a file or a step failed; the caller still gets the
  // whole outcome, with the exit code.
  write_to_standard_output(outcome.output);
  return outcome;
}

}  // namespace quorveld
