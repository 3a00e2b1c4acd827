// The status screen that a run and a preview paint while they work: the
// banner, the status row, the progress number, the failure message and the
// closing notice, and the line on standard error that says why a run failed.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"
#include "console/console.h"
#include "input/log_scanner.h"
#include "run/console_texts.h"

namespace quorveld {

void write_at(Console& console, int column, int row, std::string_view text);

// Clears the screen and paints the banner; later text is in the status
// colour.
void paint_banner(Console& console);

// Replaces the status row's text.
void show_status(Console& console, std::string_view text);

// Shows each number the scan reports as the progress number, on the status
// row from `column` on.
ProgressHook show_progress(Console& console, int column = kProgressColumn);

// Puts the message for a failure on the message row, centred by the length
// of its text: "Error Opening PATH file for Input ...... Aborting!" and the
// like, between two BELs.
void show_failure(Console& console, const Status& failure);

// The closing notice on the status row and the row below it, written over
// whatever the status row holds.
void show_closing_notice(Console& console);

// "quorveld: PATH: what failed: why" with its line end. The path may hold
// control bytes, which must not reach a terminal or a batch log as commands.
std::string error_line(const Status& failure);

// "quorveld: NOTE" with its line end, shown as error_line() shows a path.
std::string note_line(std::string_view note);

}  // namespace quorveld
