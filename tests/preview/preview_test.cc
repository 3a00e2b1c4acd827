// `quorveld --preview DIR [CONFIG]`, run as the sysop runs it.
#include <gtest/gtest.h>
#include <unistd.h>  // geteuid

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "check/report_lines.h"
#include "input/totals.h"
#include "preview/gd_image.h"
#include "preview/preview.h"
#include "preview/preview_page.h"
#include "support/config_file.h"
#include "support/example.h"
#include "support/program.h"
#include "support/recording_console.h"
#include "support/screens.h"
#include "testing/memory_file_system.h"
#include "testing/test_logs.h"

namespace quorveld {
namespace {

using namespace testing_support;  // NOLINT: test helpers only
using Names = std::vector<std::string>;

const std::string& kLog = testing_support::kEchomailNight;

// Every file under a folder with its bytes, by path relative to it.
std::map<std::string, std::string> snapshot(const ScratchFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    if (entry.is_regular_file()) {
      std::string name = std::filesystem::relative(entry.path(), folder.path()).string();
      files[name] = folder.get(name);
    }
  }
  return files;
}

std::string read_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

Names names_in(const std::string& path) {
  Names names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PreviewCommand, ReadsAsARunReadsAndOpensNoBulletin) {
  ScratchFolder folder;
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", config_file());
  files.add_file("MAIL.LOG", kLog);
  RecordingConsole screen;
  EXPECT_EQ(run_preview(screen, files, folder.path("out"), "QUORVELD.CFG", [](std::string_view) {}),
            0);
  // The run's reading, which is the check's for its findings on the page
  // too: each file once.
  EXPECT_EQ(files.events(), (Names{"config QUORVELD.CFG", "log MAIL.LOG"}));
  EXPECT_EQ(files.open_count(), 0);
  EXPECT_EQ(screen.statuses,
            (Names{"Reading Configuration File..........", "Opening Alexi/Mail Log..........",
                   "Reading Alexi/Mail Log...Line #1", "Drawing ANSI Bulletin",
                   "Drawing ASCII Bulletin", "Drawing RIP Bulletin", "Drawing Chart Of The Days",
                   "Writing Preview Page", "Preview Written To " + folder.path("out")}));
  EXPECT_EQ(names_in(folder.path("out")),
            (Names{"ansi.png", "ascii.png", "days.png", "index.html", "rip.png"}));
}

// The end of the status screen names the folder and every file written, the
// page last, and nothing about bulletins: the preview writes none.
TEST(PreviewCommand, TheConsoleSaysWhatWasWritten) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({{kAsciiPathValue, "NONE"}}));
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = run_program(folder, {"--preview", "out"});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.output,
            closing_screen({{9, "Preview Written To out"},
                            {10, ""},
                            {11, "Wrote out/ansi.png"},
                            {12, "Wrote out/rip.png"},
                            {13, "Wrote out/days.png"},
                            {14, "Wrote out/index.html - open it in a web browser"}}));

  // A path longer than a row goes on to the next, and the line after it
  // starts a row of its own.
  std::string deep =
      "a-folder-with-a-name-long-enough-to-fill-more-than-one-row-of-the-console/out";
  std::filesystem::create_directory(
      folder.path("a-folder-with-a-name-long-enough-to-fill-more-"
                  "than-one-row-of-the-console"));
  result = run_program(folder, {"--preview", deep});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  std::string first = "Wrote " + deep + "/ansi.png";
  EXPECT_NE(result.output.find(first.substr(0, 80) + "\n" + first.substr(80) + "\nWrote "),
            std::string::npos)
      << result.output;
}

// Where a run would stop before its bulletins, the preview stops too, with
// the run's message, and draws nothing.
TEST(PreviewCommand, StopsWhereARunStopsBeforeItsBulletins) {
  struct Case {
    const char* name;
    std::string log_path;
    std::size_t readable;     // bytes of the log that can be read
    std::string message_row;  // row 8 of the console
    std::string error_line;   // standard error
    Names events;
  };
  const std::size_t all = std::string::npos;
  const Case cases[] = {
      {"an unreadable log",
       "MAIL.LOG",
       10,
       std::string(12, ' ') + "Error Reading MAIL.LOG file for Input ...... Aborting!",
       "quorveld: MAIL.LOG: cannot read: Input/output error\n",
       {"config QUORVELD.CFG", "log MAIL.LOG"}},
      {"the log switched off", "NONE", all, "", "", {"config QUORVELD.CFG"}},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    MemoryFileSystem files;
    files.add_file("QUORVELD.CFG", config_file({{kLogPathValue, c.log_path}}));
    files.add_file("MAIL.LOG", kLog);
    if (c.readable != all) {
      files.fail_reads_at("MAIL.LOG", c.readable);
    }
    RecordingConsole screen;
    std::string errors;
    EXPECT_EQ(run_preview(screen, files, folder.path("out"), "QUORVELD.CFG",
                          [&](std::string_view line) { errors += line; }),
              1)
        << c.name;
    std::string message_row(screen.screen().row_text(8));
    message_row.erase(message_row.find_last_not_of(' ') + 1);
    EXPECT_EQ(message_row, c.message_row) << c.name;
    EXPECT_EQ(errors, c.error_line) << c.name;
    EXPECT_EQ(files.events(), c.events) << c.name;
    EXPECT_FALSE(std::filesystem::exists(folder.path("out"))) << c.name;
  }
}

// The number of the line read stands right after the preview's own text.
TEST(PreviewCommand, ShowsTheLineReadAfterItsOwnText) {
  ScratchFolder folder;
  MemoryFileSystem files;
  files.add_file("QUORVELD.CFG", config_file());
  files.add_file("MAIL.LOG", kLog);
  files.fail_reads_at("MAIL.LOG", 10);
  RecordingConsole screen;
  EXPECT_EQ(run_preview(screen, files, folder.path("out"), "QUORVELD.CFG", [](std::string_view) {}),
            1);
  EXPECT_TRUE(screen.screen().row_text(kStatusRow).starts_with("Reading Alexi/Mail Log...Line #1 "))
      << screen.screen().row_text(kStatusRow);
}

TEST(PreviewCommand, WritesThePicturesAndThePageAndNothingElse) {
  ScratchFolder folder;
  copy_example(folder);
  std::filesystem::create_directory(folder.path("out"));
  folder.put("out/notes.txt", "the sysop's own file");
  folder.put("out/rip.png", "an old picture");
  std::map<std::string, std::string> before = snapshot(folder);

  ProgramResult result = run_program(folder, {"--preview", "out", "QUORVELD.CFG"});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.errors, "");

  std::map<std::string, std::string> after = snapshot(folder);
  for (const auto& [name, bytes] : before) {
    if (name != "out/rip.png") {
      EXPECT_EQ(after[name], bytes) << name << " changed";
    }
  }
  EXPECT_EQ(folder.names(), (Names{"MAIL.LOG", "QUORVELD.CFG", "out"}));
  EXPECT_EQ(names_in(folder.path("out")),
            (Names{"ansi.png", "ascii.png", "days.png", "index.html", "notes.txt", "rip.png"}));
  for (const char* picture : {"out/ansi.png", "out/ascii.png", "out/rip.png"}) {
    EXPECT_NE(decode_png(folder.get(picture)), nullptr) << picture;
  }
  // The RIP picture is the recorded picture of the example's bulletin.
  GdImage rip = decode_png(folder.get("out/rip.png"));
  GdImage golden = decode_png(read_bytes(std::string(QUORVELD_PREVIEW_TESTS) + "/example_rip.png"));
  ASSERT_NE(rip, nullptr);
  ASSERT_NE(golden, nullptr);
  int differing = 0;
  for (int y = 0; y < gdImageSY(golden.get()); ++y) {
    for (int x = 0; x < gdImageSX(golden.get()); ++x) {
      differing += pixel_rgb(rip.get(), x, y) != pixel_rgb(golden.get(), x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(PreviewCommand, PageNamesTheFilesThePeriodAndTheTotals) {
  ScratchFolder folder;
  copy_example(folder);
  ASSERT_EQ(run_program(folder, {"--preview", "made/here/page", "QUORVELD.CFG"}).exit_code, 0)
      << "every folder on the way is made";
  std::string page = folder.get("made/here/page/index.html");
  for (const char* text :
       {"<img src=\"ansi.png\"", "<img src=\"ascii.png\"", "<img src=\"rip.png\"",
        "<code>MAILSTAT.ANS</code>", "<code>MAILSTAT.ASC</code>", "<code>MAILSTAT.RIP</code>",
        "From 21Dec26 at 03:15:02 to 24Dec26 at 03:15:16",
        "<td class=\"number\">454</td><td>Total Inbound Messages</td>",
        "<td class=\"number\">15</td><td>Unknown Messages Dumped</td>"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text;
  }
  for (const char* absent : {"<script", "http:", "https:", "//"}) {
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  }
}

// The texts of the cells of each row of the page's table of the days, the
// headings' row left out.
std::vector<Names> day_table_rows(const std::string& page) {
  std::size_t start = page.find("<div class=\"day-table\">");
  std::string table = page.substr(start, page.find("</table>", start) - start);
  std::vector<Names> rows;
  for (std::size_t row = table.find("<tr><td"); row != std::string::npos;
       row = table.find("<tr><td", row + 1)) {
    Names cells;
    std::size_t end = table.find("</tr>", row);
    for (std::size_t cell = table.find("<td", row); cell < end;
         cell = table.find("<td", cell + 1)) {
      std::size_t text = table.find('>', cell) + 1;
      cells.push_back(table.substr(text, table.find('<', text) - text));
    }
    rows.push_back(cells);
  }
  return rows;
}

// The rows of the days' table add up to the totals under it, with and without
// --since: the counts before the first run and the days before the last 31
// have rows of their own.
TEST(PreviewCommand, TheDaysTableAddsUpToTheTotals) {
  std::string log = kKnownDaysLog;
  for (int k = 1; k <= 30; ++k) {
    std::string date = (k < 10 ? "0" : "") + std::to_string(k) + "Jan27";
    log += "+ 03:15:02  Begin Alexi/Mail 2.10, " + date + "\r\n" +
           "  03:15:11  Total inbound messages processed: " + std::to_string(k * 10) + "\r\n" +
           "  03:15:12  Echomail exported: " + std::to_string(k) + "\r\n" +
           "+ 03:15:17  Exiting with errorlevel 0\r\n";
  }
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file());
  folder.put("MAIL.LOG", log);
  struct Case {
    std::vector<std::string> since;
    Names first_labels;  // of the rows before the days
  };
  for (const Case& c : {Case{{}, {"Before", "Earlier", "22Dec26"}},
                        Case{{"--since", "22Dec26"}, {"Earlier", "22Dec26"}}}) {
    std::vector<std::string> arguments = {"--preview", "out"};
    arguments.insert(arguments.end(), c.since.begin(), c.since.end());
    ProgramResult result = run_program(folder, arguments);
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    std::string page = folder.get("out/index.html");
    std::vector<Names> rows = day_table_rows(page);
    ASSERT_GE(rows.size(), 31u) << page;
    Names labels;
    for (std::size_t k = 0; k < c.first_labels.size(); ++k) {
      labels.push_back(rows[k][0]);
    }
    EXPECT_EQ(labels, c.first_labels) << page;
    for (std::size_t k = 0; k < kTotals.size(); ++k) {
      std::int64_t sum = 0;
      for (const Names& row : rows) {
        sum += std::stoll(row[2 + k]);
      }
      std::string total = "<td class=\"number\">" + std::to_string(sum) + "</td><td>" +
                          std::string(kTotals[k].label.substr(1)) + "</td>";
      EXPECT_NE(page.find(total), std::string::npos) << total << "\n" << page;
    }
  }
}

// The dates of the command line reach the preview program written out, and
// its page counts as a run of those dates would, whatever their order.
TEST(PreviewCommand, CountsTheDatesOfTheCommandLine) {
  ScratchFolder folder;
  copy_example(folder);
  ASSERT_EQ(run_program(folder, {"QUORVELD.CFG", "--until", "yesterday", "--preview=out"},
                        kOnTheExamplesLastDay)
                .exit_code,
            0);
  std::string page = folder.get("out/index.html");
  for (const char* text : {"From 21Dec26 at 03:15:02 to 23Dec26 at 03:15:22",
                           "<td class=\"number\">239</td><td>Total Inbound Messages</td>"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text;
  }
}

// A bulletin switched off has no picture; the heading gives the two titles
// in their order, code page 437 shown as UTF-8, the characters HTML gives
// meaning to escaped and a control byte as the replacement character.
TEST(PreviewCommand, ABulletinSwitchedOffHasNoPicture) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({{kRipPathValue, "NONE"},
                                          {kTitle1Value,
                                           "\x80"
                                           "af\x82 & <Bar>"},
                                          {kTitle2Value, "Blink \x1B[5m\x7F \"on\""}}));
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = run_program(folder, {"--preview", "out"});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(names_in(folder.path("out")),
            (Names{"ansi.png", "ascii.png", "days.png", "index.html"}));
  std::string page = folder.get("out/index.html");
  EXPECT_EQ(page.find("rip.png"), std::string::npos);
  EXPECT_NE(page.find("Switched off: the configuration writes no RIP bulletin"), std::string::npos);
  EXPECT_NE(page.find("\n<h1>Çafé &amp; &lt;Bar&gt; &mdash; Blink \uFFFD[5m\uFFFD "
                      "&quot;on&quot;</h1>\n"),
            std::string::npos)
      << page;
  EXPECT_EQ(folder.names(), (Names{"MAIL.LOG", "QUORVELD.CFG", "out"}));
}

TEST(PreviewCommand, FailuresNameTheFileAndTheReason) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {"folder is a file",
       {"--preview", "MAIL.LOG"},
       "quorveld: MAIL.LOG: cannot make the folder: Not a directory"},
      {"a file on the way to the folder",
       {"--preview", "MAIL.LOG/out"},
       "quorveld: MAIL.LOG: cannot make the folder: Not a directory"},
      {"configuration missing", {"--preview", "out", "missing.cfg"}, "missing.cfg"},
  };
  for (const Case& test : cases) {
    ScratchFolder folder;
    folder.put("QUORVELD.CFG", config_file({}));
    folder.put("MAIL.LOG", kLog);
    ProgramResult result = run_program(folder, test.arguments);
    EXPECT_EQ(result.exit_code, 1) << test.name;
    EXPECT_NE(result.errors.find(test.message), std::string::npos)
        << test.name << ": " << result.errors;
    EXPECT_EQ(folder.names(), (Names{"MAIL.LOG", "QUORVELD.CFG"})) << test.name;
  }
}

TEST(PreviewCommand, APictureThatCannotBeWrittenNamesItsFileAndLeavesNoTemporary) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({}));
  folder.put("MAIL.LOG", kLog);
  std::filesystem::create_directories(folder.path("out/ascii.png"));
  ProgramResult result = run_program(folder, {"--preview", "out"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.errors, "quorveld: out/ascii.png: cannot write: Is a directory\n");
  EXPECT_NE(result.output.find("Error Writing out/ascii.png file for Output"), std::string::npos)
      << result.output;
  EXPECT_EQ(names_in(folder.path("out")), (Names{"ansi.png", "ascii.png"}));
  EXPECT_NE(result.output.find("\nWrote out/ansi.png\n"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Preview Written"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Wrote out/ascii.png"), std::string::npos) << result.output;
}

// The page flags a bulletin a run could not write, in the words of --check,
// and says under the RIP picture that the closing command clears the
// caller's screen after the bottom text.
TEST(PreviewCommand, PageFlagsWhatARunCouldNotWriteAndTheClosingClear) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({{kAsciiPathValue, "SCREENS/MAILSTAT.ASC"},
                                          {kRipPathValue, "MAIL.LOG"},
                                          {kBottomTextValue, "Press Enter"}}));
  folder.put("MAIL.LOG", kLog);
  ProgramResult result = run_program(folder, {"--preview", "out"});
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::string page = folder.get("out/index.html");
  for (const char* text :
       {"<figcaption>Written to <code>OUT.ANS</code></figcaption>",
        "<figcaption class=\"fails\">A run could not write it: the ASCII bulletin "
        "<code>SCREENS/MAILSTAT.ASC</code> would fail to open: its folder does not exist"
        "</figcaption>",
        "<figcaption class=\"fails\">A run could not write it: the RIP bulletin "
        "<code>MAIL.LOG</code> would fail to open: it is the log MAIL.LOG</figcaption>",
        "<p class=\"note\">The bulletin's closing command clears the caller's screen after the "
        "bottom text; this is the screen just before it."}) {
    EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
  }
  EXPECT_EQ(page.find("Written to <code>SCREENS/"), std::string::npos);
  std::size_t notes = 0;
  for (std::size_t at = page.find("class=\"note\""); at != std::string::npos;
       at = page.find("class=\"note\"", at + 1)) {
    ++notes;
  }
  EXPECT_EQ(notes, 1u) << "only the closing clear: nothing was cleared before it\n" << page;

  folder.put("QUORVELD.CFG", config_file({}));
  ASSERT_EQ(run_program(folder, {"--preview", "out"}).exit_code, 0);
  page = folder.get("out/index.html");
  EXPECT_EQ(page.find("class=\"note\""), std::string::npos) << "no bottom text, no clear";
  EXPECT_EQ(page.find("class=\"fails\""), std::string::npos);
  EXPECT_NE(page.find("<p>Findings: none; a run would complete</p>"), std::string::npos) << page;
}

std::string html_escaped(std::string_view text) {
  std::string html;
  for (char c : text) {
    html += c == '&'   ? "&amp;"
            : c == '<' ? "&lt;"
            : c == '>' ? "&gt;"
            : c == '"' ? "&quot;"
                       : std::string(1, c);
  }
  return html;
}

// Above the pictures the page shows what --check says of the configuration,
// finding by finding in its very words, the mail feed's among them (a week
// after the log's last run); under the RIP picture it says that the
// bulletin's first command clears the top text, and which line of the
// configuration gave a colour it draws as a guess.
TEST(PreviewCommand, PageShowsTheChecksFindingsAndWhatThePictureCannotShow) {
  ScratchFolder folder;
  folder.put("QUORVELD.CFG", config_file({{kFirstColourValue + 1, "219"},
                                          {kTitle2Value, "Mail & \"news\" "},
                                          {kTopTextValue, "Welcome!"}}));
  folder.put("MAIL.LOG", kLog);
  const std::string week_later = "SOURCE_DATE_EPOCH=1798500000";  // 28 December 2026
  ProgramResult result = run_program(folder, {"--preview", "out"}, week_later);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  std::string page = folder.get("out/index.html");

  ProgramResult check = run_program(folder, {"--check"}, week_later);
  const std::vector<std::string> said = findings_lines(check.output);
  ASSERT_EQ(said.size(), 4u) << check.output;
  EXPECT_EQ(said[0], "Findings: 3 warnings, 0 errors; a run would complete");
  EXPECT_TRUE(std::ranges::any_of(said, [](const std::string& line) {
    return line.find("7 days before today (2026-12-28)") != std::string::npos;
  })) << check.output;
  EXPECT_NE(page.find("<p>" + said[0] + "</p>"), std::string::npos) << page;
  for (std::size_t k = 1; k < said.size(); ++k) {
    std::string severity = said[k].substr(0, said[k].find(':'));
    std::string shown = "<li><span class=\"" + severity + "\">" + severity + "</span>" +
                        html_escaped(said[k].substr(severity.size())) + "</li>";
    EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
  }
  EXPECT_LT(page.find("<section class=\"findings\">"), page.find("<div class=\"pictures\">"));

  for (const char* note :
       {"<p class=\"note\">The bulletin's first command clears the caller's screen right after "
        "the top text <code>Welcome!</code>, so callers never see it; this picture is the screen "
        "after that clear.</p>",
        "<p class=\"note\">Colour 479 is none of the 16 colours of a RIP screen; this picture "
        "draws it as colour 15, a guess at what a caller's terminal shows. It comes from the "
        "configuration: value 7 on line 17 (219, which the bulletin writes as DB).</p>"}) {
    EXPECT_NE(page.find(note), std::string::npos) << note << "\n" << page;
  }
}

// With a bottom text the RIP picture is still the bulletin: the example's
// picture down to the text window, where the bottom text stands.
TEST(PreviewCommand, ARipBulletinWithABottomTextIsDrawnBeforeItsClosingClear) {
  ScratchFolder folder;
  copy_example(folder);
  std::string config = folder.get("QUORVELD.CFG");
  ASSERT_TRUE(config.ends_with("\r\nNONE\r\n"));
  folder.put("QUORVELD.CFG", config.substr(0, config.size() - 6) + "Press Enter\r\n");
  ASSERT_EQ(run_program(folder, {"--preview", "out", "QUORVELD.CFG"}).exit_code, 0);
  GdImage rip = decode_png(folder.get("out/rip.png"));
  GdImage golden = decode_png(read_bytes(std::string(QUORVELD_PREVIEW_TESTS) + "/example_rip.png"));
  ASSERT_NE(rip, nullptr);
  ASSERT_NE(golden, nullptr);
  constexpr int kTextWindowTop = 36 * 8;
  int differing_above = 0;
  int differing_below = 0;
  for (int y = 0; y < gdImageSY(golden.get()); ++y) {
    for (int x = 0; x < gdImageSX(golden.get()); ++x) {
      bool differs = pixel_rgb(rip.get(), x, y) != pixel_rgb(golden.get(), x, y);
      (y < kTextWindowTop ? differing_above : differing_below) += differs ? 1 : 0;
    }
  }
  EXPECT_EQ(differing_above, 0);
  EXPECT_GT(differing_below, 0) << "the bottom text is drawn";
}

struct PictureBox {
  int left;
  int top;
  int width;
  int height;
};

// The page's layout in a Chromium window `width` pixels wide, measured by a
// script added to a copy of the page (the page itself has none).
struct PageLayout {
  int scroll_width = 0;
  int scroll_height = 0;
  bool heading_cut = true;
  int heading_height = 0;
  // The three bulletins' pictures, the chart of the days and their table.
  std::vector<PictureBox> pictures;
  // The left and right end of the text of each cell of the days' table, row
  // by row, the headings first; none for an empty cell.
  std::vector<std::vector<std::optional<std::pair<int, int>>>> table_texts;
};

constexpr std::string_view kLayoutProbe = R"(<script>
window.addEventListener("load", () => {
  const heading = document.querySelector("h1");
  const numbers = [document.documentElement.scrollWidth, document.documentElement.scrollHeight,
                   heading.scrollWidth > heading.clientWidth ? 1 : 0, heading.clientHeight];
  for (const part of document.querySelectorAll(".pictures img, .days img, .day-table")) {
    const box = part.getBoundingClientRect();
    numbers.push(box.left, box.top, box.width, box.height);
  }
  document.body.dataset.layout = numbers.map(Math.round).join(" ");
  // Where the text of each cell of the days' table begins and ends, row by
  // row; "-" for an empty cell.
  const rows = [];
  for (const row of document.querySelectorAll(".day-table tr")) {
    rows.push([...row.cells].map(cell => {
      const text = document.createRange();
      text.selectNodeContents(cell);
      const box = text.getBoundingClientRect();
      return box.width > 0 ? Math.round(box.left) + " " + Math.round(box.right) : "-";
    }).join(","));
  }
  document.body.dataset.columns = rows.join(";");
});
</script>
)";

// How a run of Chromium ended, and what it said on standard error.
struct ChromiumRun {
  int status = -1;
  std::string errors;

  bool ok() const { return status == 0; }

  // Its end and its fatal errors, or else the last lines of standard error:
  // Chromium writes many harmless ones (no D-Bus, for one).
  std::string said() const {
    std::istringstream lines(errors);
    std::vector<std::string> fatal, last;
    for (std::string line; std::getline(lines, line);) {
      if (line.find(":FATAL:") != std::string::npos) {
        fatal.push_back(
            line.substr(line.find("] ") == std::string::npos ? 0 : line.find("] ") + 2));
      }
      last.push_back(line);
      if (last.size() > 5) {
        last.erase(last.begin());
      }
    }
    std::string words = wait_status_words(status);
    for (const std::string& line : fatal.empty() ? last : fatal) {
      words += "; " + line;
    }
    return words;
  }
};

// Runs Chromium headless on `page` with `options` (which may send standard
// output to a file).
ChromiumRun run_chromium(const ScratchFolder& folder, const std::string& options,
                         const std::string& page) {
  std::filesystem::remove_all(folder.path("profile"));
  std::filesystem::create_directory(folder.path("profile"));
  std::string command =
      "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
      "--disable-component-update --disable-sync --hide-scrollbars --force-device-scale-factor=1 "
      "--force-color-profile=srgb --user-data-dir='" +
      folder.path("profile") + "' " + (::geteuid() == 0 ? "--no-sandbox " : "") + options +
      " 'file://" + folder.path(page) + "' 2>'" + folder.path("chromium-errors.txt") + "'";
  ChromiumRun run;
  run.status = run_shell(command);
  run.errors = folder.get("chromium-errors.txt");
  return run;
}

// Empty where Chromium shows a page here, else how it failed: a sandbox it
// cannot have (a user without user namespaces), a missing display library.
std::string why_chromium_cannot_start(const ScratchFolder& folder) {
  folder.put("blank.html", "<!DOCTYPE html><title>blank</title>");
  ChromiumRun run = run_chromium(folder, "--dump-dom >/dev/null", "blank.html");
  return run.ok() ? "" : run.said();
}

PageLayout measure_page(const ScratchFolder& folder, int width, ChromiumRun* run) {
  std::string page = folder.get("out/index.html");
  folder.put("out/probe.html", page.insert(page.find("</body>"), kLayoutProbe));
  *run = run_chromium(folder,
                      "--window-size=" + std::to_string(width) + ",700 --dump-dom > '" +
                          folder.path("dom.html") + "'",
                      "out/probe.html");
  std::string dom = folder.get("dom.html");
  PageLayout layout;
  std::size_t at = dom.find("data-layout=\"");
  if (at == std::string::npos) {
    return layout;
  }
  std::istringstream numbers(dom.substr(at + 13, dom.find('"', at + 13) - at - 13));
  int cut = 1;
  numbers >> layout.scroll_width >> layout.scroll_height >> cut >> layout.heading_height;
  layout.heading_cut = cut != 0;
  PictureBox box;
  while (numbers >> box.left >> box.top >> box.width >> box.height) {
    layout.pictures.push_back(box);
  }
  at = dom.find("data-columns=\"");
  if (at != std::string::npos) {
    std::istringstream rows(dom.substr(at + 14, dom.find('"', at + 14) - at - 14));
    for (std::string row; std::getline(rows, row, ';');) {
      std::istringstream cells(row);
      layout.table_texts.emplace_back();
      for (std::string cell; std::getline(cells, cell, ',');) {
        std::istringstream ends(cell);
        std::pair<int, int> text;
        layout.table_texts.back().push_back(ends >> text.first >> text.second ? std::optional(text)
                                                                              : std::nullopt);
      }
    }
  }
  return layout;
}

// Whether each heading of the days' table stands over its column: the
// dates' and the times' headings begin where their cells' texts begin, the
// numbers' end where theirs end. Names the first cell that is not.
std::string misaligned_heading(const PageLayout& layout) {
  const auto& rows = layout.table_texts;
  if (rows.size() < 2) {
    return "no table of the days";
  }
  const std::size_t columns = rows[0].size();
  for (std::size_t r = 1; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < columns && c < rows[r].size(); ++c) {
      if (!rows[0][c] || !rows[r][c]) {
        continue;
      }
      bool text = c == 0 || c + 2 >= columns;
      int heading = text ? rows[0][c]->first : rows[0][c]->second;
      int cell = text ? rows[r][c]->first : rows[r][c]->second;
      if (std::abs(heading - cell) > 1) {
        return "row " + std::to_string(r) + ", column " + std::to_string(c + 1) +
               ": the heading's text " + (text ? "begins at " : "ends at ") +
               std::to_string(heading) + ", the cell's at " + std::to_string(cell);
      }
    }
  }
  return "";
}

// How many of the picture's sampled pixels the screenshot shows elsewhere
// than at `box`; `coloured` counts the samples that are not black.
int misplaced_pixels(gdImagePtr shot, gdImagePtr picture, const PictureBox& box, int* coloured) {
  int differing = 0;
  for (int y = 3; y < gdImageSY(picture); y += 29) {
    for (int x = 5; x < gdImageSX(picture); x += 31) {
      int expected = pixel_rgb(picture, x, y);
      int shown = pixel_rgb(shot, box.left + x, box.top + y);
      *coloured += expected != 0 ? 1 : 0;
      for (int shift : {0, 8, 16}) {
        if (std::abs(((expected >> shift) & 0xFF) - ((shown >> shift) & 0xFF)) > 6) {
          ++differing;
          break;
        }
      }
    }
  }
  return differing;
}

// The page as a browser shows it in windows of three widths: nothing to
// scroll sideways, a heading of the longest titles that wraps rather than
// being cut, the figures side by side where they fit and on rows of their
// own where they do not; and a screenshot as tall as the page holds each
// picture where the layout puts it.
TEST(PreviewCommand, ChromiumShowsAllThreePicturesAndTheChart) {
  if (run_shell("command -v chromium >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  }
  ScratchFolder folder;
  if (std::string why_not = why_chromium_cannot_start(folder); !why_not.empty()) {
    GTEST_SKIP() << "Chromium cannot start here: " << why_not;
  }
  copy_example(folder);
  const std::string longest_title(57, 'W');
  folder.put("QUORVELD.CFG",
             config_file({{kTitle1Value, longest_title}, {kTitle2Value, longest_title}}));
  // A count before the first run and a last run without an exit line give
  // the days' table a row of its own and a day with the mark.
  folder.put("MAIL.LOG", "  Echomail imported: 3\r\n" + folder.get("MAIL.LOG") +
                             "+ 03:15:01  Begin Alexi/Mail 2.10, 25Dec26\r\n"
                             "  03:15:16  Total inbound messages processed: 2\r\n");
  ASSERT_EQ(run_program(folder, {"--preview", "out", "QUORVELD.CFG"}).exit_code, 0);
  ASSERT_NE(folder.get("out/index.html").find("<tr><td>Before</td>"), std::string::npos);
  ASSERT_NE(folder.get("out/index.html").find("no exit line"), std::string::npos);

  struct Case {
    int width;
    bool one_row;
  };
  int one_line_heading = 0;
  for (Case test : {Case{2000, true}, Case{1280, false}, Case{800, false}}) {
    ChromiumRun run;
    PageLayout layout = measure_page(folder, test.width, &run);
    ASSERT_EQ(layout.pictures.size(), 5u)
        << "no layout of the page at " << test.width << " pixels; Chromium: " << run.said();
    // The chart below the pictures, its table beside it where there is room.
    const PictureBox& chart = layout.pictures[3];
    const PictureBox& table = layout.pictures[4];
    EXPECT_GE(chart.top, layout.pictures[2].top + layout.pictures[2].height) << test.width;
    if (test.one_row) {
      EXPECT_EQ(table.top, chart.top) << "the days' table beside the chart at " << test.width;
      EXPECT_GT(table.left, chart.left + chart.width) << test.width;
    } else {
      EXPECT_GE(table.top, chart.top + chart.height) << test.width;
    }
    EXPECT_LE(layout.scroll_width, test.width) << "sideways scrolling at " << test.width;
    EXPECT_EQ(misaligned_heading(layout), "") << test.width;
    EXPECT_FALSE(layout.heading_cut) << test.width;
    if (test.width == 2000) {
      one_line_heading = layout.heading_height;
    } else {
      EXPECT_GT(layout.heading_height, one_line_heading) << "the heading wraps at " << test.width;
    }
    for (std::size_t i = 1; i < 3; ++i) {
      const PictureBox& before = layout.pictures[i - 1];
      const PictureBox& box = layout.pictures[i];
      if (test.one_row) {
        EXPECT_EQ(box.top, before.top) << test.width;
      } else {
        EXPECT_EQ(box.left, before.left) << test.width;
        EXPECT_GE(box.top, before.top + before.height) << test.width;
      }
    }

    run = run_chromium(folder,
                       "--screenshot='" + folder.path("shot.png") +
                           "' --window-size=" + std::to_string(test.width) + "," +
                           std::to_string(layout.scroll_height) + " >/dev/null",
                       "out/index.html");
    ASSERT_TRUE(run.ok()) << "no screenshot at " << test.width
                          << " pixels; Chromium: " << run.said();
    GdImage shot = decode_png(folder.get("shot.png"));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(gdImageSX(shot.get()), test.width);
    int index = 0;
    for (const char* name : {"out/ansi.png", "out/ascii.png", "out/rip.png", "out/days.png"}) {
      GdImage picture = decode_png(folder.get(name));
      ASSERT_NE(picture, nullptr) << name;
      const PictureBox& box = layout.pictures[index++];
      EXPECT_EQ(box.width, gdImageSX(picture.get())) << name << " is scaled at " << test.width;
      EXPECT_EQ(box.height, gdImageSY(picture.get())) << name << " is scaled at " << test.width;
      int coloured = 0;
      EXPECT_EQ(misplaced_pixels(shot.get(), picture.get(), box, &coloured), 0)
          << name << " is not where the page puts it at " << test.width;
      EXPECT_GT(coloured, 20) << name;
    }
  }
}

}  // namespace
}  // namespace quorveld
