#include "preview/rip_renderer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace quorveld {
namespace {

constexpr std::size_t kShownCommandLength = 40;
// A sysop's text full of commands of another terminal would otherwise fill
// standard error.
constexpr std::size_t kNoteLimit = 20;

// A MegaNum digit: 0-9 and A-Z, base 36.
int mega_digit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'Z') {
    return c - 'A' + 10;
  }
  return -1;
}

// The arguments of one command, read field by field. A field that is cut
// off or not a MegaNum reads as 0 and marks the command; one that is more
// than an int holds (six digits hold up to 36^6 - 1) reads as the largest
// int and marks it too.
class Fields {
 public:
  explicit Fields(std::string_view text) : text_(text) {}

  int number(int digits) {
    if (at_ + static_cast<std::size_t>(digits) > text_.size()) {
      at_ = text_.size();
      cut_off_ = true;
      return 0;
    }
    constexpr int kLargest = std::numeric_limits<int>::max();
    int value = 0;
    for (int i = 0; i < digits; ++i) {
      int digit = mega_digit(text_[at_++]);
      malformed_ = malformed_ || digit < 0;
      digit = std::max(digit, 0);
      if (value > (kLargest - digit) / 36) {
        malformed_ = true;
        value = kLargest;
      } else {
        value = value * 36 + digit;
      }
    }
    return value;
  }
  std::string_view rest() {
    std::string_view rest = text_.substr(at_);
    at_ = text_.size();
    return rest;
  }
  bool cut_off() const { return cut_off_; }
  bool malformed() const { return malformed_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  bool cut_off_ = false;
  bool malformed_ = false;
};

// Two points as a command gives them, x0, y0, x1, y1, two digits each.
RipBox read_corners(Fields& fields) {
  // A braced list is evaluated in order, left to right.
  return RipBox{fields.number(2), fields.number(2), fields.number(2), fields.number(2)};
}

// "<icon><><label><><host command>": the parts of a button's text.
std::array<std::string_view, 3> button_parts(std::string_view text) {
  std::array<std::string_view, 3> parts;
  for (std::size_t part = 0; part < parts.size(); ++part) {
    std::size_t end = part + 1 < parts.size() ? text.find("<>") : std::string_view::npos;
    parts[part] = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
  }
  return parts;
}

// Reads the file's lines and commands, checks each command's fields and
// hands what they say to the canvas; what it cannot draw goes to the notes.
class RipReader {
 public:
  RipPicture finish() {
    if (notes_left_out_ > 0) {
      notes_.push_back(std::to_string(notes_left_out_) + " more notes like these left out");
    }
    bool cleared = canvas_.cleared_at_end();
    bool cleared_before = canvas_.cleared_before_the_picture();
    return RipPicture{canvas_.take_image(), std::move(notes_), cleared, cleared_before,
                      std::move(guesses_)};
  }

  // One line of the file, without its line end; the last line may have
  // none (`ended` false), and then plain text leaves the cursor after it.
  void line(std::string_view text, bool ended) {
    if (!text.empty() && text.front() == '!') {
      rip_line(text.substr(1));
      return;
    }
    canvas_.print(text);
    if (ended) {
      canvas_.new_line();
    }
  }

 private:
  using Handler = void (RipReader::*)(std::string_view command, Fields& fields);

  // Splits a RIP line into its commands at each "|" that no backslash
  // escapes; the escapes are taken out of the commands' texts.
  void rip_line(std::string_view text) {
    std::size_t start = text.find('|');
    if (start == std::string_view::npos) {
      return;
    }
    std::string command;
    for (std::size_t i = start + 1; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size()) {
        command.push_back(text[++i]);
      } else if (text[i] == '|') {
        run(command);
        command.clear();
      } else {
        command.push_back(text[i]);
      }
    }
    run(command);
  }

  void run(std::string_view command) {
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
        {"*", &RipReader::reset_windows},
        {"w", &RipReader::text_window},
        {"W", &RipReader::write_mode},
        {"=", &RipReader::line_style},
        {"S", &RipReader::fill_style},
        {"B", &RipReader::bar},
        {"Y", &RipReader::font_style},
        {"c", &RipReader::colour},
        {"L", &RipReader::draw_line},
        {"#", &RipReader::end_of_scene},
        {"1K", &RipReader::kill_mouse_fields},
        {"1B", &RipReader::button_style},
        {"1U", &RipReader::button},
    };
    if (command.empty()) {
      return;
    }
    std::size_t level = command.find_first_not_of("123456789");
    if (level == std::string_view::npos) {
      note("unknown RIP command " + shown(command) + " skipped");
      return;
    }
    std::string_view name = command.substr(0, level + 1);
    for (const auto& [known, handler] : kHandlers) {
      if (known == name) {
        Fields fields(command.substr(level + 1));
        (this->*handler)(command, fields);
        return;
      }
    }
    note("unknown RIP command " + shown(command) + " skipped");
  }

  static std::string shown(std::string_view command) {
    std::string text = "|" + std::string(command.substr(0, kShownCommandLength));
    return command.size() > kShownCommandLength ? text + "..." : text;
  }

  void note(std::string text) {
    if (notes_.size() < kNoteLimit) {
      notes_.push_back(std::move(text));
    } else {
      ++notes_left_out_;
    }
  }

  // Whether the fields of `command` read well; a command that did not is
  // named in the notes and not carried out.
  bool accepted(std::string_view command, const Fields& fields) {
    if (fields.cut_off()) {
      note("RIP command " + shown(command) + " is cut off; skipped");
      return false;
    }
    if (fields.malformed()) {
      note("RIP command " + shown(command) + " has a malformed number; skipped");
      return false;
    }
    return true;
  }

  // The EGA has 16 colours; it sees only the low four bits of any other
  // number.
  int palette_colour(std::string_view command, int value) {
    if (value < 16) {
      return value;
    }
    int drawn = value & 15;
    note("colour " + std::to_string(value) + " in " + shown(command) +
         " is outside the 16-colour palette; drawn as colour " + std::to_string(drawn));
    ColourGuess guess{value, drawn};
    if (std::find(guesses_.begin(), guesses_.end(), guess) == guesses_.end()) {
      guesses_.push_back(guess);
    }
    return drawn;
  }

  void reset_windows(std::string_view, Fields&) { canvas_.reset(); }

  void text_window(std::string_view command, Fields& fields) {
    const RipBox cells = read_corners(fields);
    int wrap = fields.number(1);
    int size = fields.number(1);
    if (!accepted(command, fields)) {
      return;
    }
    if (cells.x0 > cells.x1 || cells.y0 > cells.y1 || cells.x1 > kLastTextColumn ||
        cells.y1 > kLastTextRow) {
      note("RIP command " + shown(command) + " sets a text window off the screen; skipped");
      return;
    }
    if (size != 0) {
      note("text window font size " + std::to_string(size) + " in " + shown(command) +
           " is drawn in 8x8 cells");
    }
    canvas_.set_text_window(RipTextWindow{cells.x0, cells.y0, cells.x1, cells.y1, wrap != 0,
                                          cells.x0 + cells.y0 + cells.x1 + cells.y1 > 0});
  }

  void write_mode(std::string_view command, Fields& fields) {
    int mode = fields.number(2);
    if (!accepted(command, fields)) {
      return;
    }
    if (mode > 1) {
      note("write mode " + std::to_string(mode) + " in " + shown(command) + " is drawn as copy");
      mode = 0;
    }
    canvas_.set_xor_mode(mode == 1);
  }

  void line_style(std::string_view command, Fields& fields) {
    int style = fields.number(2);
    int user_pattern = fields.number(4);
    int thickness = fields.number(2);
    if (!accepted(command, fields)) {
      return;
    }
    if (style > kUserLineStyle) {
      note("line style " + std::to_string(style) + " in " + shown(command) + " is drawn solid");
      style = 0;
    }
    canvas_.set_line_style(style, user_pattern, thickness >= 3 ? 3 : 1);
  }

  void fill_style(std::string_view command, Fields& fields) {
    int pattern = fields.number(2);
    int colour = fields.number(2);
    if (!accepted(command, fields)) {
      return;
    }
    if (pattern > kLastFillPattern) {
      note("fill pattern " + std::to_string(pattern) + " in " + shown(command) + " is drawn solid");
      pattern = kSolidFill;
    }
    canvas_.set_fill_style(pattern, palette_colour(command, colour));
  }

  void bar(std::string_view command, Fields& fields) {
    const RipBox corners = read_corners(fields);
    if (accepted(command, fields)) {
      canvas_.bar(corners);
    }
  }

  void font_style(std::string_view command, Fields& fields) {
    int font = fields.number(2);
    int direction = fields.number(2);
    int size = fields.number(2);
    fields.number(2);  // reserved
    if (!accepted(command, fields)) {
      return;
    }
    if (font != 0) {
      note("font " + std::to_string(font) + " in " + shown(command) +
           " is drawn in the 8x8 bitmap font");
    }
    canvas_.set_font_style(direction == 1, std::clamp(size, 1, 10));
  }

  void colour(std::string_view command, Fields& fields) {
    int value = fields.number(2);
    if (accepted(command, fields)) {
      canvas_.set_colour(palette_colour(command, value));
    }
  }

  void draw_line(std::string_view command, Fields& fields) {
    const RipBox ends = read_corners(fields);
    if (accepted(command, fields)) {
      canvas_.line(ends);
    }
  }

  void end_of_scene(std::string_view, Fields&) {}
  // The picture has no mouse; the fields of earlier buttons are simply gone.
  void kill_mouse_fields(std::string_view, Fields&) {}

  void button_style(std::string_view command, Fields& fields) {
    RipButtonStyle style;
    style.width = fields.number(2);
    style.height = fields.number(2);
    style.orientation = fields.number(2);
    style.flags = fields.number(4);
    style.bevel = fields.number(2);
    style.text = fields.number(2);
    style.shadow = fields.number(2);
    style.bright = fields.number(2);
    style.dark = fields.number(2);
    style.surface = fields.number(2);
    fields.number(2);  // group number
    fields.number(2);  // flags 2
    style.underline = fields.number(2);
    style.corner = fields.number(2);
    fields.number(6);  // reserved
    if (!accepted(command, fields)) {
      return;
    }
    for (int* colour : {&style.text, &style.shadow, &style.bright, &style.dark, &style.surface,
                        &style.underline, &style.corner}) {
      *colour = palette_colour(command, *colour);
    }
    canvas_.set_button_style(style);
  }

  void button(std::string_view command, Fields& fields) {
    const RipBox corners = read_corners(fields);
    fields.number(2);  // hot key
    fields.number(1);  // flags: selected, default
    fields.number(1);  // reserved
    std::string_view text = fields.rest();
    if (!accepted(command, fields)) {
      return;
    }
    int flags = canvas_.button_style().flags;
    if ((flags & kPlainButton) == 0) {
      bool image = (flags & (kClipboardButton | kIconButton)) != 0;
      note("button " + shown(command) +
           (image ? " shows an icon or the clipboard, which are not drawn; skipped"
                  : " has a style that is no kind of button; skipped"));
      return;
    }
    canvas_.button(corners, button_parts(text)[1]);
    if (flags & (kChiselButton | kRecessedButton)) {
      note("button " + shown(command) + " is drawn without its chisel or recess");
    }
  }

  RipCanvas canvas_;
  std::vector<std::string> notes_;
  std::size_t notes_left_out_ = 0;
  std::vector<ColourGuess> guesses_;
};

// Whether `line` ends in a backslash that nothing escapes, which carries the
// RIP command on to the next line.
bool continues(const std::string& line) {
  std::size_t backslashes = 0;
  while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\') {
    ++backslashes;
  }
  return !line.empty() && line.front() == '!' && backslashes % 2 == 1;
}

}  // namespace

RipPicture render_rip(std::string_view bytes) {
  RipReader reader;
  std::string line;
  for (char c : bytes) {
    if (c == '\r') {
      continue;
    }
    if (c != '\n') {
      line.push_back(c);
    } else if (continues(line)) {
      line.pop_back();
    } else {
      reader.line(line, true);
      line.clear();
    }
  }
  if (!line.empty()) {
    reader.line(line, false);
  }
  return reader.finish();
}

}  // namespace quorveld
