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

namespace quorveld {
namespace {

// Everything one run owns, from the banner to the shut-down.
struct RunState {
  RunState(Console& console, FileSystem& files, const ErrorSink& standard_error)
      : session(console, files, standard_error) {}

  Session session;
  // The bulletins that are switched on and open, in the order of
  // kBulletins: null where switched off.
  std::array<std::unique_ptr<BulletinFile>, kBulletins.size()> bulletins;
};

const std::string& path_of(const RunState& run, std::size_t k) {
  return kBulletins[k].path_in(run.session.config().config);
}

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

// The files bulletin `k` may not be: the two the run reads, and the
// bulletins opened before it.
std::vector<TakenFile> taken_files(const RunState& run, std::size_t k) {
  std::vector<TakenFile> taken = files_a_run_reads(run.session.config(), run.session.log().id());
  for (std::size_t earlier = 0; earlier < k; ++earlier) {
    if (run.bulletins[earlier]) {
      taken.push_back(
          {TakenFile::Role::kBulletin, path_of(run, earlier), run.bulletins[earlier]->id()});
    }
  }
  return taken;
}

Status open_bulletin(RunState& run, std::size_t k) {
  return open_checked_bulletin(run.session.files(), path_of(run, k), taken_files(run, k),
                               &run.bulletins[k]);
}

// Opens each bulletin that is switched on, in the order of kBulletins,
// holding each from now on; none is changed yet.
Status open_bulletins(RunState& run) {
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    if (path_of(run, k) == kNone) {
      continue;
    }
    Status opened = open_bulletin(run, k);
    if (!opened.ok()) {
      return opened;
    }
  }
  return Status::success();
}

bool any_bulletin_open(const RunState& run) {
  for (const auto& bulletin : run.bulletins) {
    if (bulletin) {
      return true;
    }
  }
  return false;
}

// Swaps every staged content in, all or none.
void swap_in_bulletins(RunState& run) {
  std::vector<BulletinFile*> bulletins;
  for (const auto& bulletin : run.bulletins) {
    if (bulletin) {
      bulletins.push_back(bulletin.get());
    }
  }
  run.session.replace(bulletins);
}

// Builds every bulletin's content first, then stages each (a staged file
// written whole beside it), so that nothing is changed unless all of them
// are complete: an interrupt until then leaves every bulletin as it was.
// Then every bulletin is replaced at once (replace_bulletins), with
// interrupts held off until it is done.
void write_bulletins(RunState& run) {
  const NamedFields& fields = run.session.fields();
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    if (run.bulletins[k]) {
      show_status(run.session.console(),
                  std::string(kWritingBefore).append(kBulletins[k].name).append(kWritingAfter));
      Status staged = run.bulletins[k]->stage(kBulletins[k].write(fields));
      if (!staged.ok()) {
        run.session.fail(staged);
        return;
      }
    }
  }
  swap_in_bulletins(run);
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
  if (!session.start(config_path_for(arguments)) || !session.open_log()) {
    return shut_down(run, 1);
  }
  Status opened = open_bulletins(run);
  if (!opened.ok()) {
    session.fail(opened);
    return shut_down(run, 1);
  }
  if (!any_bulletin_open(run) || !session.scan() || !worth_writing(session)) {
    return shut_down(run, 1);
  }
  write_bulletins(run);
  return shut_down(run, 0);
}

}  // namespace quorveld
