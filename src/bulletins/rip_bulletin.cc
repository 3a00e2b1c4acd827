/*
 * Writes the RIP bulletin by filling fixed command templates in screen order: bars, frame lines,
 * text buttons, then the Continue button. The configured colours are translated once into a
 * palette, and each command looks up its pair there and prints it in hexadecimal. Values fill a
 * template strictly by position, so the order of each argument list must match the conversions in
 * its string.
 */
#include "bulletins/rip_bulletin.h"

#include <iterator>

#include "base/pc_palette.h"
#include "bulletins/bulletin.h"
#include "input/totals.h"

namespace quorveld {
namespace {

constexpr std::string_view kScreenStart =
    "!|1K|*|w0010271610|W00|=00000001|S01%02X|B0A08HI80|S0100|B1E14GY7K|S01%02X|B0U0OGE74|"
    "Y00000100\n";
constexpr std::string_view kFrameLines =
    "!|c%02X|L140W142G|L140WG40W|c%02X|L142GG42G|LG42GG40W|c%02X|L142O146W|L142OG42O|c%02X|"
    "L146WG46W|LG46WG42O\n";
constexpr std::string_view kContinueButton =
    "!|1B0000020Q9U03%02X00%02X08%02X00000F07000000|1U6E68AU6O0020<>Enter to Continue<>^M\n";

// Where the buttons stand: the title lines, the period and the totals, one
// place for each of kTotals.
constexpr std::string_view kTitle1Place = "14FU1C";
constexpr std::string_view kTitle2Place = "1KFU1S";
constexpr std::string_view kPeriodPlace = "20FU28";
// Indexed by the same row as kTotals, so a reordered total takes over the place of its new row.
constexpr std::string_view kTotalPlaces[] = {"34FU3C", "3KFU3S", "40FU48", "4GFU4O",
                                             "4WFU54", "5CFU5K", "5SFU60"};
static_assert(std::size(kTotalPlaces) == kTotals.size(), "every total needs a place");

}  // namespace

std::string rip_hex(int value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The cast keeps the low 16 bits, and unsigned arithmetic keeps the remainder from going
  // negative as a digit index.
  unsigned bits = static_cast<std::uint16_t>(value);
  std::string text;
  // Runs at least once, so 0 still yields a digit and is then padded to "00".
  do {
    text.insert(text.begin(), kDigits[bits % 16]);
    bits /= 16;
  } while (bits != 0);
  if (text.size() < 2) {
    text.insert(text.begin(), '0');
  }
  return text;
}

std::int16_t rip_colour(std::int16_t attribute, std::int16_t code) {
  if (is_foreground_code(code)) {
    return static_cast<std::int16_t>(pc_colour({code - kFirstForegroundCode, attribute == 1}));
  }
  if (is_background_code(code)) {
    return static_cast<std::int16_t>(pc_colour({code - kFirstBackgroundCode, false}));
  }
  return code;
}

std::array<std::int16_t, ColourTable::kValues> rip_palette(const ColourTable& colours) {
  std::array<std::int16_t, ColourTable::kValues> values = colours.values;
  std::size_t i = 0;
  while (i < values.size()) {
    bool attribute = values[i] == 0 || values[i] == 1;
    // In 7, 1, 36 the 7 is passed singly, then 1 is the attribute for 36. A 0 or 1 in the last
    // place has no value after it and stays as it is.
    if (attribute && i + 1 < values.size()) {
      values[i + 1] = rip_colour(values[i], values[i + 1]);
      i += 2;
    } else {
      ++i;
    }
  }
  return values;
}

std::string rip_button_text(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    // "A|B" becomes "A\|B". The backslash is escaped too, or one in the text would act on the
    // character after it.
    if (c == '!' || c == '|' || c == '\\') {
      escaped.push_back('\\');
    }
    escaped.push_back(c);
  }
  return escaped;
}

std::string write_rip_bulletin(const NamedFields& fields) {
  const auto palette = rip_palette(fields.colours);
  // Pair p has its attribute at 2p and its colour at 2p + 1, wherever the walk of rip_palette
  // paired the values.
  auto colour_of = [&palette](int pair) { return palette[2 * pair + 1]; };
  auto hex_colour = [&](int pair) { return rip_hex(colour_of(pair)); };
  DosText file;
  auto button = [&](int text_pair, std::string_view place, std::string_view text) {
    file.add(fill_template(
        kRipButton, {hex_colour(text_pair), hex_colour(kBox), place, rip_button_text(text)}));
  };

  add_top_text(file, fields, "");
  file.add(fill_template(kScreenStart, {hex_colour(kBand), hex_colour(kBox)}));
  file.add(fill_template(kFrameLines,
                         {hex_colour(kUpperFrameTopLeft), hex_colour(kUpperFrameBottomRight),
                          hex_colour(kLowerFrameTopLeft), hex_colour(kLowerFrameBottomRight)}));
  button(kTitle1Text, kTitle1Place, fields.title1);
  button(kTitle2Text, kTitle2Place, fields.title2);
  button(kPeriodText, kPeriodPlace, fields.period);
  for (std::size_t row = 0; row < kTotals.size(); ++row) {
    button(total_text_pair(row), kTotalPlaces[row], total_text(fields, row));
  }
  file.add(fill_template(
      kContinueButton,
      {hex_colour(kTitle1Text), rip_hex(colour_of(kBox) + kRipBrightHalf), hex_colour(kBox)}));
  // Without a bottom text neither the line end nor the closing command is written, and the file
  // ends with the Continue button's line.
  add_bottom_text(file, fields, "", "\n" + std::string(kRipSceneEnd));
  return file.take();
}

}  // namespace quorveld
