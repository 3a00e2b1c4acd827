// The search for the mistakes of hand editing that explain a configuration
// best (alignment.h), and the score of an explanation, by which the search
// chooses and alignment.cc places each mistake it found.
#pragma once

#include <array>
#include <vector>

#include "check/alignment.h"

namespace quorveld {

struct Scored {
  int score = 0;
  std::array<int, kConfigValueCount> meant{};
  int lines_used = 0;
};

// How many comment lines stand before the value line.
int comment_count(const AlignedLine& line);

// The number of comment lines most value lines have before them.
int usual_comments(const std::vector<AlignedLine>& lines);

// The score of the file under the edits (sorted by line; missing ones before
// a line too many at the same line), and which line each place gets.
Scored score_of(const std::vector<AlignedLine>& lines, const std::vector<Edit>& edits);

// The best edits by dynamic programming over (lines read, places filled,
// edits used). Ties keep the explanation with fewer edits, then the one that
// takes the file as it stands for as long as it can: its edits stand as late
// as they may.
std::vector<Edit> best_edits(const std::vector<AlignedLine>& lines);

}  // namespace quorveld
