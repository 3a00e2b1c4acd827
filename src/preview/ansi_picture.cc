#include "preview/ansi_picture.h"

#include <cstdint>
#include <vector>

namespace quorveld {
namespace {

constexpr int kColumns = 80;

}  // namespace

Status ansilove_png(std::string_view bytes, AnsiloveRenderer render,
                    void (*set_up)(ansilove_options& options), const std::string& picture,
                    std::string* png) {
  // libansilove reads from a writable buffer of its own; the copy keeps the
  // caller's bytes out of its hands.
  std::vector<std::uint8_t> buffer(bytes.begin(), bytes.end());
  ansilove_ctx context;
  ansilove_options options;
  ansilove_init(&context, &options);
  set_up(options);
  context.buffer = buffer.data();
  context.length = buffer.size();
  Status drawn;
  if (render(&context, &options) == 0 && context.png.buffer != nullptr) {
    png->assign(reinterpret_cast<const char*>(context.png.buffer),
                static_cast<std::size_t>(context.png.length));
  } else {
    // libansilove has no words for some failures (libgd's PNG writer
    // running out of memory, for one): its error text is then null.
    const char* why = ansilove_error(&context);
    drawn =
        Status::failure(Operation::kDraw, picture,
                        std::string("libansilove: ") + (why != nullptr ? why : "no picture made"));
  }
  // The buffer is ours, not a mapping of a file: keep ansilove_clean from
  // unmapping it. It unmaps any buffer but the failed mapping's mark,
  // ((void*)-1), which is spelled out here so that the preview needs no
  // system header.
  context.buffer = reinterpret_cast<std::uint8_t*>(static_cast<std::intptr_t>(-1));
  ansilove_clean(&context);
  return drawn;
}

Status render_ansi_png(std::string_view bytes, const std::string& picture, std::string* png) {
  return ansilove_png(
      bytes, ansilove_ansi, [](ansilove_options& options) { options.columns = kColumns; }, picture,
      png);
}

}  // namespace quorveld
