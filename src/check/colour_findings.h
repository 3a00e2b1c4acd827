// The findings of a colour value: how the number is written, and what the
// attribute or code it gives does to the bulletins.
#pragma once

#include <string_view>
#include <vector>

#include "check/facts.h"
#include "check/findings.h"
#include "input/config.h"

namespace quorveld {

// Judges `text`, which line `line` holds, as colour value `value`; with
// `config`, the configuration a run reads, where the text is the very value
// a run takes there.
void judge_colour_value(FindingList& found, int value, int line, std::string_view text,
                        const Config* config);

// The colour values written as words ("blue", "bright"), by number.
std::vector<int> colours_written_as_words(const ConfigFacts& facts);

// Many colour values written as words, `values`: one finding for them all.
void judge_colours_written_as_words(FindingList& found, const ConfigFacts& facts,
                                    const std::vector<int>& values);

// The colour values with text after their number, by number.
std::vector<int> colours_with_text_after(const ConfigFacts& facts);

// Many colour values with text after the number, `values`: one finding.
void judge_colours_with_text_after(FindingList& found, const ConfigFacts& facts,
                                   const std::vector<int>& values);

// The colour codes a run reads in their places that are of the other kind,
// a background code where a foreground belongs or the other way, by number.
std::vector<int> codes_of_the_wrong_kind(const ConfigFacts& facts);

// Many codes of the wrong kind, `values`: one finding for them all.
void judge_codes_of_the_wrong_kind(FindingList& found, const ConfigFacts& facts,
                                   const std::vector<int>& values);

}  // namespace quorveld
