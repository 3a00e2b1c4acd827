// The preview: reads the configuration and the log as a run does, builds the
// bulletins' bytes with the run's writers, and writes pictures of them and a
// page into the preview's folder. No bulletin is opened.
#include <optional>
#include <string>

#include "bulletins/bulletin_list.h"
#include "preview/ansi_picture.h"
#include "preview/preview.h"
#include "preview/preview_page.h"
#include "preview/rip_renderer.h"
#include "run/console_texts.h"
#include "run/run_inputs.h"
#include "run/session.h"
#include "run/status_screen.h"
#include "system/interrupts.h"
#include "system/native_console.h"
#include "system/native_file_system.h"
#include "system/preview_files.h"
#include "system/standard_error.h"

namespace quorveld {
namespace {

constexpr std::string_view kWritingPreview = "Writing Preview";

struct Preview {
  Preview(Console& console, FileSystem& files, const ErrorSink& standard_error)
      : session(console, files, standard_error) {}

  Session session;
  std::string folder;
};

bool fail(Preview& preview, const Status& failure) {
  preview.session.fail(failure);
  return false;
}

// Reads the configuration and scans the log as a run does. Returns false
// when the preview ends here; a log switched off ends it, as it ends a run,
// without a failure of any file.
bool read_inputs(Preview& preview, const std::string& config_path) {
  Session& session = preview.session;
  return session.start(config_path) && session.open_log() && session.scan();
}

std::string path_in_folder(const Preview& preview, std::string_view name) {
  return preview.folder + "/" + std::string(name);
}

bool write_file(Preview& preview, std::string_view name, std::string_view bytes) {
  // An interrupt waits until the new file has taken the old one's place, so
  // it never leaves a temporary file behind.
  DeferredInterrupts held;
  Status written = write_whole_file(path_in_folder(preview, name), bytes);
  if (!written.ok()) {
    return fail(preview, written);
  }
  return true;
}

bool write_ansi_picture(Preview& preview, std::string_view name, const std::string& bulletin) {
  std::string png;
  Status drawn = render_ansi_png(bulletin, path_in_folder(preview, name), &png);
  if (!drawn.ok()) {
    return fail(preview, drawn);
  }
  return write_file(preview, name, png);
}

bool write_rip_picture(Preview& preview, std::string_view name, const std::string& bulletin) {
  RipPicture picture = render_rip(bulletin);
  for (const std::string& note : picture.notes) {
    preview.session.note(path_in_folder(preview, name) + ": " + note);
  }
  return write_file(preview, name, encode_png(picture.image.get()));
}

// How each bulletin of kBulletins is drawn: the ANSI and the ASCII one as an
// ANSI terminal shows them, the RIP one as a RIPscrip terminal does.
using PictureWriter = bool (*)(Preview& preview, std::string_view name,
                               const std::string& bulletin);
constexpr std::array<PictureWriter, kBulletins.size()> kPictureWriters = {
    write_ansi_picture, write_ansi_picture, write_rip_picture};

// The pictures of the bulletins that are switched on, then the page.
bool write_preview(Preview& preview) {
  show_status(preview.session.console(), kWritingPreview);
  Status made = make_folder(preview.folder);
  if (!made.ok()) {
    return fail(preview, made);
  }
  const Config& config = preview.session.config().config;
  const LogStats& stats = preview.session.stats();
  const CentredFields fields = centre_fields(config, stats);
  for (std::size_t k = 0; k < kBulletins.size(); ++k) {
    if (config.*kBulletins[k].path != kNone &&
        !kPictureWriters[k](preview, kPictureFiles[k],
                            kBulletins[k].write(config, stats, fields))) {
      return false;
    }
  }
  return write_file(preview, kPreviewPage, preview_page(config, stats));
}

}  // namespace

int run_preview(Console& console, FileSystem& files, const std::string& folder,
                const std::string& config_path, const ErrorSink& standard_error) {
  Preview preview(console, files, standard_error);
  preview.folder = folder;
  bool written = read_inputs(preview, config_path) && write_preview(preview);
  return preview.session.finish(written ? 0 : 1);
}

int run_preview_program(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2 || arguments.size() > 3 || arguments[1].empty()) {
    write_standard_error("usage: quorveld --preview DIR [CONFIG]\n");
    return 1;
  }
  std::vector<std::string> run_arguments(arguments.begin() + 2, arguments.end());
  auto console = open_native_console();
  auto files = open_native_file_system();
  return run_preview(*console, *files, arguments[1], config_path_for(run_arguments),
                     write_standard_error);
}

}  // namespace quorveld
