// The preview's page, index.html: the three bulletins' pictures side by side
// with their titles and the files they would be written to, then the period
// and the totals as text. Plain HTML and CSS: no script, nothing fetched.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "bulletins/bulletin_list.h"
#include "input/config.h"
#include "input/log_stats.h"

namespace quorveld {

// The picture of each bulletin, in the order of kBulletins.
inline constexpr std::array<std::string_view, kBulletins.size()> kPictureFiles = {
    "ansi.png", "ascii.png", "rip.png"};
inline constexpr std::string_view kPreviewPage = "index.html";

// Where the pictures stand on the page, in CSS pixels, so that a screenshot
// can be checked: picture i (ANSI, ASCII, RIP) has its top left corner at
// (kPictureLeft + i * kPictureStep, kPictureTop).
inline constexpr int kPictureLeft = 16;
inline constexpr int kPictureStep = 640 + 16;
inline constexpr int kPictureTop = 16 + 40 + 32;

// A bulletin whose path is NONE has no picture; the page says it is off.
std::string preview_page(const Config& config, const LogStats& stats);

}  // namespace quorveld
