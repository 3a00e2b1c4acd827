// The fixed texts of the status screen and the command line, and where they
// stand. Columns and rows count from 1.
#pragma once

#include <string>
#include <string_view>

namespace quorveld {

// The version comes from the project's build description.
inline constexpr std::string_view kVersion = QUORVELD_VERSION;
inline constexpr std::string_view kProgramName = "quorveld";
inline constexpr std::string_view kAuthorNode = "1:3801/38";

inline constexpr int kBannerColour = 12;  // light red
inline constexpr int kStatusColour = 9;   // light blue

struct PlacedText {
  int column;
  int row;
  std::string_view text;
};

// The banner; the version line has kVersion appended to it.
inline constexpr PlacedText kBanner[] = {
    {29, 1, "Zentrik Software Presents!"},
    {10, 2, "QUORVELD"},
    {10, 3, "----------------------------------------------------------"},
    {34, 4, "Version "},
};

inline constexpr int kStatusRow = 9;
inline constexpr int kMessageRow = 8;
inline constexpr int kProgressColumn = 53;
inline constexpr int kSecondClosingRow = 10;

inline constexpr std::string_view kOpeningConfig =
    "Opening and Reading Configuration File..........";
inline constexpr std::string_view kOpeningFiles =
    "Opening Necassary Screen File To Write..........";
// Followed by the line number.
inline constexpr std::string_view kReadingLog =
    "Reading Alexi/Mail Log...Currently Processing Line #";
// Around the name of the bulletin being written: "Writing Out ANSI File".
inline constexpr std::string_view kWritingBefore = "Writing Out ";
inline constexpr std::string_view kWritingAfter = " File";
inline constexpr std::string_view kClosingFiles = " Closing All Files ";
// Around kAuthorNode.
inline constexpr std::string_view kClosingBefore = "DONE!  If you like this program, Send ";
inline constexpr std::string_view kClosingAfter = " a message!";
inline constexpr std::string_view kClosingSecond =
    "QUORVELD " QUORVELD_VERSION " - Alexi/Mail statistics bulletins";

// The failure message is "\aError <verb> <path> file for <kind> ...... Aborting!\a",
// centred on the message row by the length of its text without the BELs.
inline constexpr std::string_view kVerbOpening = "Opening";
inline constexpr std::string_view kVerbReading = "Reading";
inline constexpr std::string_view kVerbWriting = "Writing";
inline constexpr std::string_view kKindInput = "Input";
inline constexpr std::string_view kKindOutput = "Output";

// The message without its two BELs, as it is measured for centring.
std::string failure_text(std::string_view verb, std::string_view path, std::string_view kind);

}  // namespace quorveld
