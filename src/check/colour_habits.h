// The habits of writing colour values that a file shows in many of them:
// words for numbers, text after the number, codes of the other kind; each
// told once for all the values written so.
#pragma once

#include <vector>

#include "check/facts.h"
#include "check/findings.h"

namespace quorveld {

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
