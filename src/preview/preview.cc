// The preview: reads the configuration and the log once, as a run does and
// with what the check tells besides, builds the bulletins' bytes with the
// run's writers, and writes pictures of them and a page into the preview's
// folder. No bulletin is opened.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "bulletins/bulletin_list.h"
#include "bulletins/rip_bulletin.h"
#include "check/facts.h"
#include "check/findings.h"
#include "check/report.h"
#include "preview/ansi_picture.h"
#include "preview/day_chart.h"
#include "preview/preview.h"
#include "preview/preview_page.h"
#include "preview/preview_texts.h"
#include "preview/rip_renderer.h"
#include "reading/config_facts.h"
#include "reading/inputs.h"
#include "run/console_texts.h"
#include "run/run_options.h"
#include "run/session.h"
#include "run/status_screen.h"
#include "system/clock.h"
#include "system/interrupts.h"
#include "system/native_console.h"
#include "system/native_file_system.h"
#include "system/preview_files.h"
#include "system/standard_error.h"

namespace quorveld {
namespace {

struct Preview {
  Preview(Console& console, FileSystem& files, const ErrorSink& standard_error)
      : session(console, files, standard_error, kPreviewTexts, InputLook::kWithFacts) {}

  Session session;
  std::string folder;
  // What --check finds out about the same configuration and log.
  CheckFacts facts;
  // The paths of the files written, in order.
  std::vector<std::string> written;
  std::array<PageBulletin, kBulletins.size()> page;
};

bool fail(Preview& preview, const Status& failure) {
  preview.session.fail(failure);
  return false;
}

// Reads the configuration and scans the log as a run does, and looks at the
// bulletins as --check does. Returns false when the preview ends here; a log
// switched off ends it, as it ends a run, without a failure of any file.
bool read_inputs(Preview& preview, const std::string& config_path) {
  Session& session = preview.session;
  if (!session.start(config_path) || !session.open_log() || !session.scan()) {
    return false;
  }
  session.reader().look_at_bulletins();
  preview.facts = CheckFacts(session.inputs());
  preview.facts.today = local_date_today();
  return true;
}

std::string path_in_folder(const Preview& preview, std::string_view name) {
  return preview.folder + "/" + std::string(name);
}

bool write_file(Preview& preview, std::string_view name, std::string_view bytes) {
  // An interrupt waits until the new file has taken the old one's place, so
  // it never leaves a temporary file behind.
  DeferredInterrupts held;
  std::string path = path_in_folder(preview, name);
  Status written = write_whole_file(path, bytes);
  if (!written.ok()) {
    return fail(preview, written);
  }
  preview.written.push_back(std::move(path));
  return true;
}

bool write_ansi_picture(Preview& preview, std::size_t k, const std::string& bulletin) {
  const std::string file = picture_file(kBulletins[k]);
  std::string png;
  Status drawn = render_ansi_png(bulletin, path_in_folder(preview, file), &png);
  if (!drawn.ok()) {
    return fail(preview, drawn);
  }
  return write_file(preview, file, png);
}

// Whether a RIP terminal reads `colour` where the RIP bulletin writes
// palette number `written`: the bulletin writes it in hexadecimal digits,
// the terminal reads the field's two digits as a MegaNum (base 36), which
// is the same number only below 16.
bool read_as(int written, int colour) {
  constexpr int kFieldDigits = 2;
  constexpr int kMegaNumBase = 36;
  return std::stoi(rip_hex(written).substr(0, kFieldDigits), nullptr, kMegaNumBase) == colour;
}

// The configuration values whose colour the RIP bulletin writes as
// `colour`: the colour codes of the pairs it draws, as it translates them,
// and the box's once more, moved into the bright half, for the Continue
// button.
std::vector<PageColourGuess::Source> colour_sources(const CheckFacts& facts, int colour) {
  const Config& config = facts.config.loaded.config;
  const auto palette = rip_palette(config.colours);
  std::vector<PageColourGuess::Source> sources;
  for (int pair = 0; pair < ColourTable::kValues / 2; ++pair) {
    int written = palette[static_cast<std::size_t>(2 * pair + 1)];
    int value = colour_value_number(2 * pair + 1);
    int line = facts.config.sources.values[static_cast<std::size_t>(value)].line;
    if (!rip_draws_pair(pair)) {
      continue;
    }
    if (read_as(written, colour)) {
      sources.push_back({value, line, written});
    } else if (pair == kBox && read_as(written + kRipBrightHalf, colour)) {
      sources.push_back({value, line, written + kRipBrightHalf});
    }
  }
  return sources;
}

bool write_rip_picture(Preview& preview, std::size_t k, const std::string& bulletin) {
  const std::string file = picture_file(kBulletins[k]);
  RipPicture picture = render_rip(bulletin);
  for (const std::string& note : picture.notes) {
    preview.session.note(path_in_folder(preview, file) + ": " + note);
  }
  preview.page[k].cleared_at_end = picture.cleared_at_end;
  preview.page[k].cleared_before_the_picture = picture.cleared_before_the_picture;
  for (const ColourGuess& guess : picture.guessed_colours) {
    preview.page[k].guesses.push_back(
        {guess.colour, guess.drawn, colour_sources(preview.facts, guess.colour)});
  }
  return write_file(preview, file, encode_png(picture.image.get()));
}

// How a bulletin is drawn: as the terminal it is made for shows it.
using PictureWriter = bool (*)(Preview& preview, std::size_t k, const std::string& bulletin);
constexpr PictureWriter picture_writer(Drawing drawing) {
  switch (drawing) {
    case Drawing::kTextRows:
      return write_ansi_picture;
    case Drawing::kRipscrip:
      return write_rip_picture;
  }
  return nullptr;
}
static_assert(std::ranges::all_of(kBulletins,
                                  [](const BulletinKind& bulletin) {
                                    return picture_writer(bulletin.drawing) != nullptr;
                                  }),
              "the preview draws every bulletin");

// The check's findings, in its words.
PageFindings page_findings(const CheckFacts& facts) {
  const std::vector<Finding> findings = find_problems(facts);
  PageFindings page;
  page.summary = findings_summary(findings);
  for (const Finding& finding : findings) {
    page.findings.push_back({finding.severity == Severity::kError, finding_text(finding),
                             finding_effect_text(finding)});
  }
  return page;
}

bool write_chart(Preview& preview) {
  show_status(preview.session.console(), kDrawingChart);
  GdImage chart = draw_day_chart(preview.session.days());
  if (!chart) {
    return fail(preview, Status::failure(Operation::kDraw, path_in_folder(preview, kChartFile),
                                         "libgd could not make the picture"));
  }
  return write_file(preview, kChartFile, encode_png(chart.get()));
}

// The pictures of the bulletins that are switched on, the chart of the
// days, then the page.
bool write_preview(Preview& preview) {
  Status made = make_folder(preview.folder);
  if (!made.ok()) {
    return fail(preview, made);
  }
  Console& console = preview.session.console();
  const Config& config = preview.session.config().config;
  const LogStats& stats = preview.session.stats();
  const NamedFields& fields = preview.session.fields();
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    const BulletinKind& bulletin = kBulletins[k];
    if (bulletin.path_in(config) == kNone) {
      continue;
    }
    show_status(console, std::string(kDrawingBefore).append(bulletin.name).append(kDrawingAfter));
    if (!picture_writer(bulletin.drawing)(preview, k, bulletin.write(fields))) {
      return false;
    }
  }
  if (!write_chart(preview)) {
    return false;
  }
  show_status(console, kWritingPage);
  // What a run would do with each bulletin, as --check tells it.
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    preview.page[k].forecast = preview.facts.bulletins[k];
  }
  return write_file(preview, kPreviewPage,
                    preview_page(config, stats, preview.page, page_findings(preview.facts),
                                 preview.session.days()));
}

// Writes `text` from the start of the cursor's row and, unless `last`, fills
// the rest of its last row, so the next text starts on the row below.
void write_line(Console& console, const std::string& text, bool last) {
  console.write(text);
  std::size_t filled = text.size() % Console::kColumns;
  if (!last && filled != 0) {
    console.write(std::string(Console::kColumns - filled, ' '));
  }
}

// The end of the status screen: where the preview went, when all of it was
// written, and a line for each file written, the page last.
void paint_closing(Preview& preview) {
  Console& console = preview.session.console();
  int status_rows = 1;
  if (!preview.session.failed() && !preview.written.empty()) {
    std::string status = std::string(kPreviewWritten) + preview.folder;
    show_status(console, status);
    status_rows = static_cast<int>((status.size() + Console::kColumns - 1) / Console::kColumns);
  }
  console.move_to(1, std::min(kStatusRow + status_rows + 1, Console::kRows));
  for (std::size_t i = 0; i < preview.written.size(); ++i) {
    const std::string& path = preview.written[i];
    bool page = path == path_in_folder(preview, kPreviewPage);
    write_line(console, std::string(kWrote) + path + (page ? std::string(kOpenThePage) : ""),
               i + 1 == preview.written.size());
  }
}

}  // namespace

int run_preview(Console& console, FileSystem& files, const std::string& folder,
                const std::string& config_path, const ErrorSink& standard_error,
                const DateRange& dates) {
  Preview preview(console, files, standard_error);
  preview.folder = folder;
  preview.session.count(dates, kChartDays);
  bool written = read_inputs(preview, config_path) && write_preview(preview);
  return preview.session.finish(written ? 0 : 1, {}, [&preview] { paint_closing(preview); });
}

int run_preview_program(const std::vector<std::string>& arguments) {
  constexpr std::string_view kOptions[] = {kSinceOption, kUntilOption};
  RunOptions options;
  std::vector<std::string> operands;
  std::optional<std::string> wrong =
      arguments.empty() ? std::optional<std::string>("")
                        : take_run_options(std::span(arguments).subspan(1), kOptions,
                                           local_date_today(), &options, &operands);
  if (wrong || operands.empty() || operands.size() > 2 || operands[0].empty()) {
    if (wrong && !wrong->empty()) {
      write_standard_error(note_line(*wrong));
    }
    write_standard_error("usage: quorveld --preview DIR [--since DATE] [--until DATE] [CONFIG]\n");
    return 1;
  }
  std::vector<std::string> run_arguments(operands.begin() + 1, operands.end());
  auto console = open_native_console();
  auto files = open_native_file_system();
  return run_preview(*console, *files, operands[0], config_path_for(run_arguments),
                     write_standard_error, options.dates);
}

}  // namespace quorveld
