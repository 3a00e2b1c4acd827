// How the check shows bytes and colours to a sysop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_case.h"
#include "base/blanks.h"
#include "input/config.h"
#include "input/config_positions.h"

namespace quorveld {

// The text with every byte outside printable ASCII written as <HH>. Where the
// console and the standard-error line only need to be harmless (a control
// byte becomes "?", see visible_text.h), the check's report is where a sysop
// looks for the very byte that is wrong, so it names each one; code-page-437
// letters show as their bytes too, since the sysop's terminal is seldom set
// to that code page.
std::string escaped_bytes(std::string_view text);

// The blanks before and after the text, which without_blanks() drops; in
// a text of blanks alone, they all stand before it.
struct BlankEnds {
  std::string_view before;
  std::string_view after;
};
BlankEnds blank_ends(std::string_view text);

// The blanks at the ends of `text` named for a sentence: "spaces around it",
// "a tab after it", "spaces before it and tabs after it"; empty when there
// are none. A tab is named as a tab: an editor shows it as spaces, and a
// sysop looking for spaces would not find it.
std::string blanks_around(std::string_view text);

// Whether the blanks that blanks_around() names are a single tab, which a
// sentence then calls "it" rather than "them".
bool one_tab_around(std::string_view text);

// "it" where the blanks that blanks_around() names are a single tab, "them"
// otherwise: what a fix asks to remove.
std::string them(std::string_view text);

// escaped_bytes(text) between double quotes.
std::string quoted_escaped(std::string_view text);

// quoted_escaped() of the first 40 bytes, and "..." when there are more: a
// value inside a sentence.
std::string short_quoted_visible(std::string_view text);

// "value 3", "values 3 to 5".
std::string values_span(int first, int last);

// "value 3", "values 3 to 5", "values 3, 4 and 44": values in increasing
// order, those that follow one another as one span.
std::string values_named(const std::vector<int>& values);

// "1st", "2nd", "3rd", "44th": a count in a sentence.
std::string ordinal(int number);

// "1 byte", "2 bytes": a count with the word for `one` or `many` of it.
std::string counted(std::uint64_t count, std::string_view one, std::string_view many);

// "a", "a and b", "a, b and c": parts of a sentence in a list.
std::string joined(const std::vector<std::string>& parts);

// A file is there under the name in other letters' case: how to reach it,
// `give` saying how the name is given ("write", "give").
std::string other_case_fix(const std::string& found, std::string_view give,
                           const std::string& wanted);

// A file is there under a name one slip of the hand from the one given, in
// a sentence.
std::string near_name_there(const std::string& found);

// Where a sysop finds every value of the configuration in order, for a fix
// that asks for lines put back.
inline constexpr std::string_view kValueList = "man 5 quorveld.cfg";

// "normal" for 0, "bright" for 1, else empty.
std::string_view attribute_word(std::int16_t attribute);

// The number a word stands for at a place of `kind`: "bright" (or "bold")
// 1 and "normal" 0 for an attribute, "blue" 34 for a foreground and 44 for a
// background, "bright blue" or "navy" too; nothing for another word.
std::optional<int> number_of_word(std::string_view word, ValueKind kind);

// Whether the word makes a colour bright, as in "bright cyan".
bool is_brightness_word(std::string_view word);
// Whether `text` starts with a brightness word before a name, as "bright
// cyan", "light-blue" or "LightCyan" do.
bool names_a_bright_colour(std::string_view text);

// "bright, cyan foreground", "cyan foreground" (attribute 0 or another value),
// "blue background"; empty for a number that is no colour code.
std::string colour_words(std::int16_t attribute, std::int16_t code);

}  // namespace quorveld
