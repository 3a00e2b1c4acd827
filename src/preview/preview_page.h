// The preview's page, index.html: what --check finds in the configuration,
// then the three bulletins' pictures side by side (on rows of their own
// where the window is narrower) with their titles, the files they would be
// written to and what a picture cannot show, then the period and the totals
// as text. Plain HTML and CSS: no script, nothing fetched.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "bulletins/bulletin_list.h"
#include "input/config.h"
#include "input/log_days.h"
#include "input/log_stats.h"
#include "reading/bulletin_target.h"

namespace quorveld {

// The picture of a bulletin: its name in lower case, "ansi.png".
std::string picture_file(const BulletinKind& bulletin);
inline constexpr std::string_view kPreviewPage = "index.html";

// A colour of a picture drawn as a guess, and the configuration values it
// comes from, with their lines; none where the sysop's own top or bottom
// text gave it.
struct PageColourGuess {
  int colour = 0;
  int drawn = 0;
  struct Source {
    int value;
    int line;
    int written;  // the palette number the bulletin writes for it
  };
  std::vector<Source> sources;
};

// What the page says of a bulletin beside its picture.
struct PageBulletin {
  // What a run would do with the bulletin's file; the page flags a file a
  // run could not write, in the words --check uses.
  BulletinForecast forecast;
  // The file clears the caller's screen after the bottom text; its picture
  // is the screen just before that.
  bool cleared_at_end = false;
  // The file cleared what it drew first before the picture (the RIP
  // bulletin's first command clears the top text).
  bool cleared_before_the_picture = false;
  std::vector<PageColourGuess> guesses;
};

// What --check finds in the configuration, in its words, which the page
// shows above the pictures.
struct PageFindings {
  std::string summary;  // "Findings: 1 warning, 0 errors; a run would complete"
  struct Finding {
    bool error = false;
    std::string text;    // "warning: value 3, line 12: ... Fix: ...."
    std::string effect;  // "In effect: ....", or empty
  };
  std::vector<Finding> findings;
};

// A bulletin whose path is NONE has no picture; the page says it is off.
// `bulletins` are in the order of kBulletins. Below the pictures, the chart
// of the last `days` (preview/day_chart.h) and their table.
std::string preview_page(const Config& config, const LogStats& stats,
                         const std::array<PageBulletin, kBulletins.size()>& bulletins,
                         const PageFindings& findings, const LogDays& days);

}  // namespace quorveld
