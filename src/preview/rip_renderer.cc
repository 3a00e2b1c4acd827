#include "preview/rip_renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "preview/cp437_font.h"

namespace quorveld {
namespace {

constexpr int kCell = 8;  // the text window's cell, in pixels
constexpr int kTextColour = 7;
constexpr std::size_t kShownCommandLength = 40;
// A sysop's text full of commands of another terminal would otherwise fill
// standard error.
constexpr std::size_t kNoteLimit = 20;

// Button style flags.
constexpr int kClipboardButton = 1;
constexpr int kIconButton = 128;
constexpr int kPlainButton = 256;
constexpr int kBevel = 512;
constexpr int kChisel = 8;
constexpr int kRecessed = 16;
constexpr int kDropShadow = 32;
constexpr int kSunken = 32768;

// Label orientations.
enum Orientation { kAbove = 0, kLeft = 1, kCentre = 2, kRight = 3, kBelow = 4 };

// The fill patterns 2 to 11 of the BGI, eight rows of eight pixels, the high
// bit on the left. 0 is the empty fill (background colour) and 1 the solid fill.
constexpr std::array<std::array<std::uint8_t, 8>, 10> kFillPatterns = {{
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};
constexpr int kEmptyFill = 0;
constexpr int kSolidFill = 1;

// The line styles 0 to 3 as 16-pixel masks; 4 takes the user's mask.
constexpr std::array<int, 4> kLinePatterns = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
constexpr int kUserLine = 4;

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
// off or not a MegaNum reads as 0 and marks the command.
class Fields {
 public:
  explicit Fields(std::string_view text) : text_(text) {}

  int number(int digits) {
    if (at_ + static_cast<std::size_t>(digits) > text_.size()) {
      at_ = text_.size();
      cut_off_ = true;
      return 0;
    }
    int value = 0;
    for (int i = 0; i < digits; ++i) {
      int digit = mega_digit(text_[at_++]);
      malformed_ = malformed_ || digit < 0;
      value = value * 36 + std::max(digit, 0);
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

struct ButtonStyle {
  int width = 0;
  int height = 0;
  int orientation = kCentre;
  int flags = 0;
  int bevel = 0;
  int text = 15;
  int shadow = 0;
  int bright = 15;
  int dark = 8;
  int surface = 7;
  int underline = 15;
  int corner = 7;
};

// The text window's cells, 8 by 8 pixels: 80 columns and 43 rows.
constexpr int kLastTextColumn = 79;
constexpr int kLastTextRow = 42;

struct TextWindow {
  int left = 0;
  int top = 0;
  int right = kLastTextColumn;
  int bottom = kLastTextRow;
  bool wrap = true;
  // A window of all zeros hides plain text altogether.
  bool visible = true;
};

struct Box {
  int x0;
  int y0;
  int x1;
  int y1;
};

// Two points as a command gives them, x0, y0, x1, y1, two digits each.
Box read_corners(Fields& fields) {
  // A braced list is evaluated in order, left to right.
  return Box{fields.number(2), fields.number(2), fields.number(2), fields.number(2)};
}

Box ordered(const Box& corners) {
  return {std::min(corners.x0, corners.x1), std::min(corners.y0, corners.y1),
          std::max(corners.x0, corners.x1), std::max(corners.y0, corners.y1)};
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

// A picture whose colour indexes are the 16 of the EGA palette.
GdImage ega_image(int width, int height) {
  GdImage image(gdImageCreate(width, height));
  for (int rgb : kEgaPalette) {
    gdImageColorAllocate(image.get(), rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  return image;
}

class Scene {
 public:
  Scene() : image_(ega_image(kRipWidth, kRipHeight)) {}

  RipPicture finish() {
    if (notes_left_out_ > 0) {
      notes_.push_back(std::to_string(notes_left_out_) + " more notes like these left out");
    }
    return RipPicture{std::move(image_), std::move(notes_)};
  }

  // One line of the file, without its line end; the last line may have
  // none (`ended` false), and then plain text leaves the cursor after it.
  void line(std::string_view text, bool ended) {
    if (!text.empty() && text.front() == '!') {
      rip_line(text.substr(1));
      return;
    }
    print(text);
    if (ended) {
      new_line();
    }
  }

 private:
  using Handler = void (Scene::*)(std::string_view command, Fields& fields);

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
        {"*", &Scene::reset_windows},
        {"w", &Scene::text_window},
        {"W", &Scene::write_mode},
        {"=", &Scene::line_style},
        {"S", &Scene::fill_style},
        {"B", &Scene::bar},
        {"Y", &Scene::font_style},
        {"c", &Scene::colour},
        {"L", &Scene::draw_line},
        {"#", &Scene::end_of_scene},
        {"1K", &Scene::kill_mouse_fields},
        {"1B", &Scene::button_style},
        {"1U", &Scene::button},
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
    return drawn;
  }

  void reset_windows(std::string_view, Fields&) {
    gdImageFilledRectangle(image_.get(), 0, 0, kRipWidth - 1, kRipHeight - 1, 0);
    window_ = TextWindow();
    column_ = 0;
    row_ = 0;
  }

  void text_window(std::string_view command, Fields& fields) {
    const Box cells = read_corners(fields);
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
    window_ = TextWindow{cells.x0, cells.y0,  cells.x1,
                         cells.y1, wrap != 0, cells.x0 + cells.y0 + cells.x1 + cells.y1 > 0};
    column_ = 0;
    row_ = 0;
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
    xor_mode_ = mode == 1;
  }

  void line_style(std::string_view command, Fields& fields) {
    int style = fields.number(2);
    int user_pattern = fields.number(4);
    int thickness = fields.number(2);
    if (!accepted(command, fields)) {
      return;
    }
    if (style > kUserLine) {
      note("line style " + std::to_string(style) + " in " + shown(command) + " is drawn solid");
      style = 0;
    }
    line_pattern_ = style == kUserLine ? user_pattern & 0xFFFF : kLinePatterns[style];
    thickness_ = thickness >= 3 ? 3 : 1;
  }

  void fill_style(std::string_view command, Fields& fields) {
    int pattern = fields.number(2);
    int colour = fields.number(2);
    if (!accepted(command, fields)) {
      return;
    }
    if (pattern > static_cast<int>(kFillPatterns.size()) + 1) {
      note("fill pattern " + std::to_string(pattern) + " in " + shown(command) + " is drawn solid");
      pattern = kSolidFill;
    }
    fill_pattern_ = pattern;
    fill_colour_ = palette_colour(command, colour);
  }

  void bar(std::string_view command, Fields& fields) {
    const Box corners = read_corners(fields);
    if (!accepted(command, fields)) {
      return;
    }
    Box box = ordered(corners);
    if (fill_pattern_ == kEmptyFill || fill_pattern_ == kSolidFill) {
      int colour = fill_pattern_ == kEmptyFill ? 0 : fill_colour_;
      gdImageFilledRectangle(image_.get(), box.x0, box.y0, box.x1, box.y1, colour);
      return;
    }
    // The pattern repeats from the screen's corner, as the terminal's does.
    GdImage tile = ega_image(8, 8);
    const auto& rows = kFillPatterns[static_cast<std::size_t>(fill_pattern_ - 2)];
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        gdImageSetPixel(tile.get(), x, y, (rows[y] >> (7 - x)) & 1 ? fill_colour_ : 0);
      }
    }
    gdImageSetTile(image_.get(), tile.get());
    gdImageFilledRectangle(image_.get(), box.x0, box.y0, box.x1, box.y1, gdTiled);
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
    vertical_text_ = direction == 1;
    font_scale_ = std::clamp(size, 1, 10);
  }

  void colour(std::string_view command, Fields& fields) {
    int value = fields.number(2);
    if (accepted(command, fields)) {
      colour_ = palette_colour(command, value);
    }
  }

  void draw_line(std::string_view command, Fields& fields) {
    const Box line = read_corners(fields);
    if (!accepted(command, fields)) {
      return;
    }
    if (!xor_mode_) {
      stroke(image_.get(), line.x0, line.y0, line.x1, line.y1, colour_);
      return;
    }
    // Exclusive-or: the line is drawn on a mask first, then each of its
    // pixels flips the picture's colour bits.
    GdImage mask(gdImageCreate(kRipWidth, kRipHeight));
    gdImageColorAllocate(mask.get(), 0, 0, 0);
    gdImageColorAllocate(mask.get(), 255, 255, 255);
    stroke(mask.get(), line.x0, line.y0, line.x1, line.y1, 1);
    Box box = ordered(line);
    for (int y = std::max(box.y0 - 2, 0); y <= std::min(box.y1 + 2, kRipHeight - 1); ++y) {
      for (int x = std::max(box.x0 - 2, 0); x <= std::min(box.x1 + 2, kRipWidth - 1); ++x) {
        if (gdImageGetPixel(mask.get(), x, y) == 1) {
          gdImageSetPixel(image_.get(), x, y, gdImageGetPixel(image_.get(), x, y) ^ colour_);
        }
      }
    }
  }

  // A line in the current style and thickness.
  void stroke(gdImagePtr target, int x0, int y0, int x1, int y1, int colour) {
    gdImageSetThickness(target, thickness_);
    if (line_pattern_ == 0xFFFF) {
      gdImageLine(target, x0, y0, x1, y1, colour);
    } else {
      int style[16];
      for (int bit = 0; bit < 16; ++bit) {
        style[bit] = (line_pattern_ >> (15 - bit)) & 1 ? colour : gdTransparent;
      }
      gdImageSetStyle(target, style, 16);
      gdImageLine(target, x0, y0, x1, y1, gdStyled);
    }
    gdImageSetThickness(target, 1);
  }

  void end_of_scene(std::string_view, Fields&) {}
  // The picture has no mouse; the fields of earlier buttons are simply gone.
  void kill_mouse_fields(std::string_view, Fields&) {}

  void button_style(std::string_view command, Fields& fields) {
    ButtonStyle style;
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
    button_style_ = style;
  }

  void button(std::string_view command, Fields& fields) {
    const Box corners = read_corners(fields);
    fields.number(2);  // hot key
    fields.number(1);  // flags: selected, default
    fields.number(1);  // reserved
    std::string_view text = fields.rest();
    if (!accepted(command, fields)) {
      return;
    }
    const ButtonStyle& style = button_style_;
    if ((style.flags & kPlainButton) == 0) {
      bool image = (style.flags & (kClipboardButton | kIconButton)) != 0;
      note("button " + shown(command) +
           (image ? " shows an icon or the clipboard, which are not drawn; skipped"
                  : " has a style that is no kind of button; skipped"));
      return;
    }
    Box box = ordered(corners);
    if (style.width > 0 && style.height > 0) {
      box.x1 = box.x0 + style.width - 1;
      box.y1 = box.y0 + style.height - 1;
    }
    if (style.flags & kBevel) {
      draw_bevel(box, std::max(style.bevel, 1));
    }
    gdImageFilledRectangle(image_.get(), box.x0, box.y0, box.x1, box.y1, style.surface);
    if (style.flags & kSunken) {
      draw_sunken_edge(box);
    }
    if (style.flags & (kChisel | kRecessed)) {
      note("button " + shown(command) + " is drawn without its chisel or recess");
    }
    draw_label(box, button_parts(text)[1]);
  }

  // The raised edge around a button, lit from the top left.
  void draw_bevel(const Box& box, int size) {
    const ButtonStyle& style = button_style_;
    Box outer{box.x0 - size, box.y0 - size, box.x1 + size, box.y1 + size};
    gdPoint lit[] = {{outer.x0, outer.y0}, {outer.x1, outer.y0}, {box.x1, box.y0},
                     {box.x0, box.y0},     {box.x0, box.y1},     {outer.x0, outer.y1}};
    gdPoint shaded[] = {{outer.x1, outer.y1}, {outer.x0, outer.y1}, {box.x0, box.y1},
                        {box.x1, box.y1},     {box.x1, box.y0},     {outer.x1, outer.y0}};
    gdImageFilledPolygon(image_.get(), lit, 6, style.bright);
    gdImageFilledPolygon(image_.get(), shaded, 6, style.dark);
    gdImageLine(image_.get(), outer.x0, outer.y0, box.x0, box.y0, style.corner);
    gdImageLine(image_.get(), outer.x1, outer.y0, box.x1, box.y0, style.corner);
    gdImageLine(image_.get(), outer.x0, outer.y1, box.x0, box.y1, style.corner);
    gdImageLine(image_.get(), outer.x1, outer.y1, box.x1, box.y1, style.corner);
  }

  // The sunken look: shadow along the top and left inside edges, light
  // along the bottom and right, the corners in the corner colour.
  void draw_sunken_edge(const Box& box) {
    const ButtonStyle& style = button_style_;
    gdImagePtr image = image_.get();
    gdImageLine(image, box.x0, box.y0, box.x1, box.y0, style.dark);
    gdImageLine(image, box.x0, box.y0, box.x0, box.y1, style.dark);
    gdImageLine(image, box.x0, box.y1, box.x1, box.y1, style.bright);
    gdImageLine(image, box.x1, box.y0, box.x1, box.y1, style.bright);
    for (auto [x, y] : {std::pair{box.x0, box.y0}, std::pair{box.x1, box.y0},
                        std::pair{box.x0, box.y1}, std::pair{box.x1, box.y1}}) {
      gdImageSetPixel(image, x, y, style.corner);
    }
  }

  void draw_label(const Box& box, std::string_view label) {
    const ButtonStyle& style = button_style_;
    int size = kCell * font_scale_;
    int width = static_cast<int>(label.size()) * size;
    int x = box.x0 + (box.x1 - box.x0 + 1 - width) / 2;
    int y = box.y0 + (box.y1 - box.y0 + 1 - size) / 2;
    switch (style.orientation) {
      case kAbove:
        y = box.y0 - size - 2;
        break;
      case kLeft:
        x = box.x0 - width - 4;
        break;
      case kRight:
        x = box.x1 + 5;
        break;
      case kBelow:
        y = box.y1 + 3;
        break;
      default:
        break;
    }
    if (style.flags & kDropShadow) {
      draw_text(x + 1, y + 1, label, style.shadow);
    }
    draw_text(x, y, label, style.text);
  }

  void draw_text(int x, int y, std::string_view text, int colour) {
    gdFontPtr font = cp437_font_8x8(font_scale_);
    for (char c : text) {
      int glyph = static_cast<unsigned char>(c);
      if (vertical_text_) {
        gdImageCharUp(image_.get(), font, x, y, glyph, colour);
        y -= font->w;
      } else {
        gdImageChar(image_.get(), font, x, y, glyph, colour);
        x += font->w;
      }
    }
  }

  // Plain text goes to the text window, light grey on black, as a terminal
  // prints it; ANSI escape sequences are passed over.
  void print(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
        i += 2;
        while (i < text.size() && (text[i] < 0x40 || text[i] > 0x7E)) {
          ++i;
        }
      } else if (c == '\r') {
        column_ = 0;
      } else if (c >= 0x20 || c == 0) {
        put_character(c);
      }
    }
  }

  void put_character(unsigned char c) {
    if (!window_.visible) {
      return;
    }
    int width = window_.right - window_.left + 1;
    if (column_ >= width) {
      if (!window_.wrap) {
        return;
      }
      new_line();
    }
    int x = (window_.left + column_) * kCell;
    int y = (window_.top + row_) * kCell;
    gdImageFilledRectangle(image_.get(), x, y, x + kCell - 1, y + kCell - 1, 0);
    gdImageChar(image_.get(), cp437_font_8x8(1), x, y, c, kTextColour);
    ++column_;
  }

  void new_line() {
    column_ = 0;
    if (!window_.visible) {
      return;
    }
    if (window_.top + row_ < window_.bottom) {
      ++row_;
      return;
    }
    // At the bottom the window's text moves up a row.
    int x0 = window_.left * kCell;
    int y0 = window_.top * kCell;
    int width = (window_.right - window_.left + 1) * kCell;
    int height = (window_.bottom - window_.top + 1) * kCell;
    GdImage copy(gdImageCreate(width, height));
    gdImagePaletteCopy(copy.get(), image_.get());
    gdImageCopy(copy.get(), image_.get(), 0, 0, x0, y0, width, height);
    gdImageCopy(image_.get(), copy.get(), x0, y0, 0, kCell, width, height - kCell);
    gdImageFilledRectangle(image_.get(), x0, y0 + height - kCell, x0 + width - 1, y0 + height - 1,
                           0);
  }

  GdImage image_;
  std::vector<std::string> notes_;
  std::size_t notes_left_out_ = 0;
  int colour_ = 15;
  bool xor_mode_ = false;
  int line_pattern_ = 0xFFFF;
  int thickness_ = 1;
  int fill_pattern_ = kSolidFill;
  int fill_colour_ = 15;
  bool vertical_text_ = false;
  int font_scale_ = 1;
  TextWindow window_;
  int column_ = 0;
  int row_ = 0;
  ButtonStyle button_style_;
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
  Scene scene;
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
      scene.line(line, true);
      line.clear();
    }
  }
  if (!line.empty()) {
    scene.line(line, false);
  }
  return scene.finish();
}

}  // namespace quorveld
