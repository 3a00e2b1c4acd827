// The preview's page, index.html: the three bulletins' pictures side by side
// (on rows of their own where the window is narrower) with their titles and
// the files they would be written to, then the period and the totals as
// text. Plain HTML and CSS: no script, nothing fetched.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "bulletins/bulletin_list.h"
#include "input/config.h"
#include "input/log_stats.h"
#include "run/bulletin_target.h"

namespace quorveld {

// The picture of a bulletin: its name in lower case, "ansi.png".
std::string picture_file(const BulletinKind& bulletin);
inline constexpr std::string_view kPreviewPage = "index.html";

// What the page says of a bulletin beside its picture.
struct PageBulletin {
  // What a run would do with the bulletin's file; the page flags a file a
  // run could not write, in the words --check uses.
  BulletinForecast forecast;
  // The file clears the caller's screen after the bottom text; its picture
  // is the screen just before that.
  bool cleared_at_end = false;
};

// A bulletin whose path is NONE has no picture; the page says it is off.
// `bulletins` are in the order of kBulletins.
std::string preview_page(const Config& config, const LogStats& stats,
                         const std::array<PageBulletin, kBulletins.size()>& bulletins);

}  // namespace quorveld
