// The findings of one value of the configuration, by its kind: a title, a
// path, a text, or a colour value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bulletins/bulletin_list.h"
#include "check/findings.h"
#include "check/path_mistakes.h"
#include "input/config.h"

namespace quorveld {

// Judges `text`, which line `line` of the file holds, as value `value`. With
// `config`, the configuration a run reads, where the text is the very value
// a run takes there, a finding can say what the bulletins make of it.
// `environment` tells what a path's "~" and variables stand for.
void judge_value(FindingList& found, int value, int line, std::string_view text,
                 const Config* config, const Environment& environment);

// How a value that is not NONE comes close to it.
enum class NoneLook {
  kFar,        // nothing like it, or NONE itself
  kOtherCase,  // "none", "None"
  kBlanks,     // NONE with blanks at its ends
  kOtherWord,  // a word that switches a setting off elsewhere: "OFF", "FALSE"
  kDevice,     // the name of a DOS device: "NUL", "CON", "PRN"
  kOnWord,     // a word that switches a setting on elsewhere: "YES", "ON"
  kMisspelt,   // NONE with a blank inside or a zero for its O: "NO NE", "N0NE"
  kSlip,       // NONE with a slip of the hand: "NOEN", "NON", "NONEE", "NOME"
};

// How close `text` comes to NONE.
NoneLook none_look(std::string_view text);

// The ending boards give a bulletin's file: the first three letters of its
// name, ".ANS", ".ASC", ".RIP".
std::string usual_ending(const BulletinKind& bulletin);

// A bulletin's path written as a switch: a word such as OFF or YES, or a DOS
// device's name, which a run takes as the name of a file; nothing for the
// log's path or a path.
std::optional<PathMistake> switch_mistake(int value, std::string_view path);

}  // namespace quorveld
