#include "run/run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "bulletins/bulletin_list.h"
#include "input/config.h"
#include "input/log_format.h"
#include "input/log_stats.h"
#include "reading/bulletin_target.h"
#include "reading/config_facts.h"
#include "run/console_texts.h"
#include "run/session.h"
#include "run/status_screen.h"
#include "system/interrupts.h"

namespace quorveld {
namespace {

// Everything one run owns, from the banner to the shut-down.
struct RunState {
  RunState(Console& console, FileSystem& files, const ErrorSink& standard_error)
      : session(console, files, standard_error) {}

  Session session;
  // The bulletins it writes (Inputs::planned_bulletins), once the
  // configuration is read, and each one's file once it is open.
  std::vector<PlannedBulletin> planned;
  std::vector<std::unique_ptr<BulletinFile>> bulletins;
};

// A bulletin's content is flushed before it is swapped in, and its folder
// after, so the close of what is left fails nothing: there is nothing left
// to write. What could not be removed beside a bulletin is said.
void close_bulletins(RunState& run) {
  for (auto& bulletin : run.bulletins) {
    if (bulletin) {
      run.session.close(*bulletin);
      bulletin.reset();
    }
  }
}

int shut_down(RunState& run, int exit_code) {
  return run.session.finish(exit_code, [&run] { close_bulletins(run); });
}

// The files bulletin `k` may not be: those the run reads, and the
// bulletins opened before it.
std::vector<TakenFile> taken_files(const RunState& run, std::size_t k) {
  std::vector<TakenFile> taken = files_a_run_reads(run.session.config(), run.session.log().id(),
                                                   run.session.inputs().templates);
  for (std::size_t earlier = 0; earlier < k; ++earlier) {
    taken.push_back(
        {TakenFile::Role::kBulletin, run.planned[earlier].path, run.bulletins[earlier]->id()});
  }
  return taken;
}

// Opens each bulletin in the order planned, holding each from now on; none
// is changed yet.
Status open_bulletins(RunState& run) {
  run.planned = run.session.inputs().planned_bulletins();
  for (std::size_t k = 0; k < run.planned.size(); ++k) {
    std::unique_ptr<BulletinFile> file;
    Status opened =
        open_checked_bulletin(run.session.files(), run.planned[k].path, taken_files(run, k), &file);
    if (!opened.ok()) {
      return opened;
    }
    run.bulletins.push_back(std::move(file));
  }
  return Status::success();
}

// Swaps every staged content in, all or none.
void swap_in_bulletins(RunState& run) {
  std::vector<BulletinFile*> bulletins;
  for (const auto& bulletin : run.bulletins) {
    bulletins.push_back(bulletin.get());
  }
  run.session.replace(bulletins);
}

// An interrupt removes what each bulletin has staged, and what keeps last
// night's content, for every bulletin a run can write and --output's file.
static_assert(2 * (TemplatePaths::kBuiltIn + TemplatePaths::kExtraBulletins + 1) <= kRemovalSlots);

// Builds every bulletin's content first, then stages each (a staged file
// written whole beside it), so that nothing is changed unless all of them
// are complete: an interrupt until then leaves every bulletin as it was.
// Then every bulletin is replaced at once (replace_bulletins), with
// interrupts held off until it is done.
void write_bulletins(RunState& run) {
  for (std::size_t k = 0; k < run.planned.size(); ++k) {
    show_status(run.session.console(),
                std::string(kWritingBefore).append(run.planned[k].name).append(kWritingAfter));
    Status staged = run.bulletins[k]->stage(run.session.inputs().content_of(run.planned[k]));
    if (!staged.ok()) {
      run.session.fail(staged);
      return;
    }
  }
  swap_in_bulletins(run);
}

// Every template must be read before any bulletin is opened, and a
// template that shows days makes the run count them: as many as it shows,
// with --since and --until choosing them as they do for --days.
bool templates_ready(Session& session, const DateRange& dates) {
  Status failure = session.inputs().template_failure();
  if (!failure.ok()) {
    session.fail(failure);
    return false;
  }
  if (std::size_t days = session.inputs().days_the_templates_show(); days > 0) {
    session.count(dates, days);
  }
  return true;
}

// A --since that keeps no run leaves nothing to count: bulletins of zeros
// with an empty period would go to the callers without a word. A log with
// no begin line at all gets the bulletins it asks for, and a note that
// their period is empty.
bool worth_writing(Session& session) {
  const std::string& log_path = session.config().config.log_path;
  if (std::optional<std::string> why = why_no_run_kept(session.days())) {
    session.fail(Status::failure(Operation::kCount, log_path, *why));
    return false;
  }
  if (session.stats().begin_lines == 0) {
    session.note(log_path + ": " + no_begin_line_text());
  }
  return true;
}

}  // namespace

int run(Console& console, FileSystem& files, const std::vector<std::string>& arguments,
        const ErrorSink& standard_error, const DateRange& dates) {
  RunState run(console, files, standard_error);
  Session& session = run.session;
  session.count(dates);
  if (std::optional<std::string> note = many_arguments_note(arguments)) {
    session.note(*note);
  }
  if (!session.start(config_path_for(arguments)) || !session.open_log() ||
      !templates_ready(session, dates)) {
    return shut_down(run, 1);
  }
  Status opened = open_bulletins(run);
  if (!opened.ok()) {
    session.fail(opened);
    return shut_down(run, 1);
  }
  if (run.bulletins.empty() || !session.scan() || !worth_writing(session)) {
    return shut_down(run, 1);
  }
  write_bulletins(run);
  return shut_down(run, 0);
}

}  // namespace quorveld
