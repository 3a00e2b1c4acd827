// What the preview says on the status screen. It paints the run's banner,
// but it writes no bulletin, so it says what it does instead: reading the
// configuration and the log, drawing each picture, writing the page, and at
// the end one line for each file it wrote.
#pragma once

#include <array>
#include <string_view>

#include "run/session.h"

namespace quorveld {

inline constexpr SessionTexts kPreviewTexts = {
    "Reading Configuration File..........",
    "Opening Alexi/Mail Log..........",
    "Reading Alexi/Mail Log...Line #",
    "",
    true,
};

// Around the name of the bulletin whose picture is drawn: "Drawing ANSI
// Bulletin".
inline constexpr std::string_view kDrawingBefore = "Drawing ";
inline constexpr std::string_view kDrawingAfter = " Bulletin";
inline constexpr std::string_view kWritingPage = "Writing Preview Page";

// The status row at the end, followed by the folder; one line for each file
// written follows below it, after an empty row.
inline constexpr std::string_view kPreviewWritten = "Preview Written To ";
// Before each file's path.
inline constexpr std::string_view kWrote = "Wrote ";
// After the page's path.
inline constexpr std::string_view kOpenThePage = " - open it in a web browser";

}  // namespace quorveld
