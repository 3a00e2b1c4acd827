/*
 * Builds the preview page as one string of HTML and gives the bulletins' pictures their file
 * names. preview_page starts from the fixed head, which leaves the body open, appends one section
 * after another in page order, and closes the body at the end. Its helpers each return a finished
 * fragment and share no state: what they say comes from the configuration, the log's figures and
 * the page records passed in. For a bulletin, figure joins the picture, its destination, the notes
 * on cleared screens and the notes on guessed colours.
 */
#include "preview/preview_page.h"

#include <array>

#include "bulletins/bulletin.h"
#include "bulletins/rip_bulletin.h"
#include "input/totals.h"
#include "preview/day_chart.h"
#include "preview/html_text.h"

namespace quorveld {
namespace {

// A text of the check's report as HTML: it is already what a console
// shows (UTF-8 here), so only the characters HTML gives meaning to and
// control bytes are replaced.
std::string html_of_report(std::string_view text) {
  std::string html;
  for (char c : text) {
    // A plain char may be signed, and then no byte would compare as 0x80 or more; the cast makes
    // the test below work on every platform.
    unsigned char byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to UTF-8 sequences of several bytes, so they are copied untouched:
    // "é" is C3 A9, and both bytes pass through in order. Handing them to html_text one at a time
    // would split the character.
    if (byte >= 0x80) {
      html.push_back(c);
    } else {
      html += html_text(std::string_view(&c, 1));
    }
  }
  return html;
}

constexpr std::string_view kHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<title>QUORVELD preview</title>\n"
    "<style>\n"
    "body { margin: 16px; background: #202020; color: #e0e0e0; font: 16px monospace;"
    " overflow-wrap: anywhere; }\n"
    "h1 { margin: 0 0 16px 0; font-size: 22px; line-height: 32px; }\n"
    ".pictures { display: flex; flex-wrap: wrap; gap: 16px; align-items: flex-start;"
    " margin-bottom: 16px; }\n"
    "figure { margin: 0; width: 640px; max-width: 100%; }\n"
    "h2 { margin: 0; height: 32px; font-size: 18px; line-height: 32px; }\n"
    "img { display: block; max-width: 100%; height: auto; image-rendering: pixelated; }\n"
    "figcaption, .off, .note { margin: 8px 0 0 0; }\n"
    ".off { height: 350px; border: 1px dashed #808080; padding: 8px; box-sizing: border-box; }\n"
    ".fails, .error { color: #ff5555; }\n"
    ".warning { color: #ffff55; }\n"
    ".findings { margin: 0 0 16px 0; }\n"
    ".findings p, .findings li { margin: 4px 0; }\n"
    "table { border-collapse: collapse; }\n"
    "td, th { padding: 2px 16px 2px 0; }\n"
    "td.number, th.number { text-align: right; }\n"
    ".days { display: flex; flex-wrap: wrap; gap: 16px; align-items: flex-start;"
    " margin-bottom: 16px; }\n"
    "figure.chart { width: 640px; }\n"
    ".day-table { max-width: 100%; overflow-x: auto; font-size: 13px; }\n"
    "th { text-align: left; font-weight: normal; color: #a0a0a0; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n";

// Where a run writes the bulletin, or why it could not, and what fills it.
std::string destination(const PageBulletin& bulletin) {
  std::string html;
  if (bulletin.forecast.outcome == BulletinOutcome::kFails) {
    html = "<figcaption class=\"fails\">A run could not write it: the " + bulletin.title +
           " <code>" + html_text(bulletin.path) + "</code> " +
           std::string(failure_words(bulletin.forecast.trouble)) + ": " +
           html_text(bulletin.forecast.reason) + "</figcaption>\n";
  } else {
    // Every outcome other than kFails gets this plain caption.
    html = "<figcaption>Written to <code>" + html_text(bulletin.path) + "</code></figcaption>\n";
  }
  // Added after either caption, so a bulletin that could not be written still names its template.
  if (!bulletin.template_path.empty()) {
    html += "<p class=\"note\">Filled from the template <code>" +
            html_text(bulletin.template_path) + "</code>.</p>\n";
  }
  return html;
}

// A colour the picture draws as a guess, and where the configuration or
// the template gave it.
std::string guess_note(const Config& config, const PageBulletin& bulletin,
                       const PageColourGuess& guess) {
  // No full stop here: each clause below begins with its own ". ", and the return closes whichever
  // came last. For colour 20 drawn as 4 (20 & 15) with no clause added, the note simply ends after
  // "shows".
  std::string html =
      "<p class=\"note\">Colour " + std::to_string(guess.colour) +
      " is none of the 16 colours of a RIP screen; this picture draws it as colour " +
      std::to_string(guess.drawn) + ", a guess at what a caller's terminal shows";
  for (std::size_t k = 0; k < guess.sources.size(); ++k) {
    const PageColourGuess::Source& source = guess.sources[k];
    // The first source opens the sentence and later ones are joined to it with "and", so two
    // sources still read as one sentence.
    html += k == 0 ? ". It comes from the configuration: " : " and ";
    html += "value " + std::to_string(source.value) + " on line " + std::to_string(source.line) +
            " (" + std::to_string(source.written) + ", which the bulletin writes as " +
            rip_hex(source.written) + ")";
  }
  if (!bulletin.template_path.empty()) {
    html += ". It comes from the commands of the template";
  } else if (guess.sources.empty() && (config.top_text != kNone || config.bottom_text != kNone)) {
    // The top or bottom text is named only by elimination: there is no template, no configuration
    // value is known as the source, and at least one of the two texts is set.
    html += ". It comes from the commands of the top or bottom text";
  }
  return html + ".</p>\n";
}

// What a picture of a RIP bulletin cannot show: a clear at its end or
// before what is drawn. A templated bulletin has no top or bottom text.
std::string clear_notes(const Config& config, const PageBulletin& bulletin) {
  const bool built_in_screen = bulletin.template_path.empty();
  std::string html;
  if (bulletin.cleared_at_end) {
    html += built_in_screen
                ? "<p class=\"note\">The bulletin's closing command clears the caller's screen "
                  "after the bottom text; this is the screen just before it. Let the bottom text "
                  "make the board pause, or callers see the bulletin only for a moment.</p>\n"
                : "<p class=\"note\">The template's last command clears the caller's screen; "
                  "this is the screen just before it. Let the board pause before it, or callers "
                  "see the bulletin only for a moment.</p>\n";
  }
  // Not an alternative to the note above: a file can clear the screen both before what the picture
  // shows and again at its end, and then both notes appear.
  if (bulletin.cleared_before_the_picture) {
    // Only a built-in screen with a top text can name what was lost; any other bulletin gets the
    // general wording.
    html += built_in_screen && config.top_text != kNone
                ? "<p class=\"note\">The bulletin's first command clears the caller's screen "
                  "right after the top text <code>" +
                      html_text(config.top_text) +
                      "</code>, so callers never see it; this picture is the screen after that "
                      "clear.</p>\n"
                : std::string(
                      "<p class=\"note\">The bulletin clears the caller's screen "
                      "after some of what it draws; callers never see that part, nor "
                      "does this picture.</p>\n");
  }
  return html;
}

// A title as a heading: "Extra bulletin 1".
std::string heading_of(std::string title) {
  // Only an ASCII small letter is changed; an empty title or one that starts with anything else
  // comes back as it is.
  if (!title.empty() && title[0] >= 'a' && title[0] <= 'z') {
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
  }
  return title;
}

std::string figure(const Config& config, const PageBulletin& bulletin) {
  std::string html = "<figure>\n<h2>" + html_text(heading_of(bulletin.title)) + "</h2>\n";
  // Returns before the img element, as there is no picture to point at; the destination and the
  // notes are left out with it.
  if (bulletin.path == kNone) {
    return html + "<p class=\"off\">Switched off: the configuration writes no " +
           html_text(bulletin.title) + " (its path is NONE).</p>\n</figure>\n";
  }
  html += "<img src=\"" + bulletin.picture + "\" alt=\"The " + html_text(bulletin.title) +
          " as callers see it\">\n";
  html += destination(bulletin) + clear_notes(config, bulletin);
  for (const PageColourGuess& guess : bulletin.guesses) {
    html += guess_note(config, bulletin, guess);
  }
  return html + "</figure>\n";
}

// The findings of --check, in its words: the summary line, then each
// finding with the line under it that says what a run would do.
std::string findings_section(const PageFindings& findings) {
  std::string html =
      "<section class=\"findings\">\n<h2>What quorveld --check says of this configuration</h2>\n"
      "<p>" +
      html_of_report(findings.summary) + "</p>\n";
  if (findings.findings.empty()) {
    return html + "</section>\n";
  }
  html += "<ul>\n";
  for (const PageFindings::Finding& finding : findings.findings) {
    std::string_view severity = finding.error ? "error" : "warning";
    // The text must begin with the very word chosen above, "error" or "warning". It is cut off
    // here and put back inside the coloured span, so "warning: value 3" becomes a yellow "warning"
    // followed by ": value 3".
    std::string text = finding.text.substr(severity.size());
    html += "<li><span class=\"" + std::string(severity) + "\">" + std::string(severity) +
            "</span>" + html_of_report(text);
    if (!finding.effect.empty()) {
      html += "<br>" + html_of_report(finding.effect);
    }
    html += "</li>\n";
  }
  return html + "</ul>\n</section>\n";
}

std::string totals_table(const LogStats& stats) {
  std::string html = "<table>\n";
  for (std::size_t row = 0; row < kTotals.size(); ++row) {
    std::string_view label = kTotals[row].label;
    std::string total = total_text(stats, row);
    // total_text must end with this row's label. Cutting the label's length off the end leaves the
    // number for the right-aligned cell; the label goes in the next cell without its first
    // character, so it must not be empty.
    html += "<tr><td class=\"number\">" + total.substr(0, total.size() - label.size()) +
            "</td><td>" + html_text(label.substr(1)) + "</td></tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace

std::string picture_file(const BulletinKind& bulletin) {
  std::string file;
  for (char c : bulletin.name) {
    // Only A to Z are lowered, by plain arithmetic that does not depend on the locale.
    file.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return file + ".png";
}

std::string picture_file(const ExtraBulletin& extra) {
  // Pairs count from 0 but file names from 1: pair 0 gives "extra1.png".
  return "extra" + std::to_string(extra.pair + 1) + ".png";
}

std::string preview_page(const Config& config, const LogStats& stats,
                         const std::vector<PageBulletin>& bulletins, const PageFindings& findings,
                         const LogDays& days) {
  std::string html(kHead);
  // The dash is markup and stays outside html_text, which handles only the two titles.
  html += "<h1>" + html_text(config.title1) + " &mdash; " + html_text(config.title2) + "</h1>\n";
  html += findings_section(findings);
  html += "<div class=\"pictures\">\n";
  for (const PageBulletin& bulletin : bulletins) {
    html += figure(config, bulletin);
  }
  html += "</div>\n";
  html += day_chart_section(days);
  html += "<h2>Period</h2>\n<p>" + html_text(period_text(stats)) + "</p>\n";
  html += "<h2>Totals</h2>\n" + totals_table(stats);
  html += "<p>Read from the log <code>" + html_text(config.log_path) + "</code>.</p>\n";
  // Closes the body and html elements that kHead opened, so anything new on the page has to be
  // appended before this.
  return html + "</body>\n</html>\n";
}

}  // namespace quorveld
