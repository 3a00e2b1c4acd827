// Reads the positional configuration file.
#pragma once

#include "input/config.h"
#include "platform/status.h"
#include "platform/text_file.h"

namespace quorveld {

// The number of value lines the file holds; the rest of the file is never read.
inline constexpr int kConfigValueLines = 44;

// Fills *config from the value lines of the file: every line that does not
// begin with ";" (an empty one included), in order, values taken as they
// stand without their line feed. Lines come in the reader's pieces, so a line
// of 256 characters or more fills more than one position. A file that ends
// before the 44th value leaves the remaining fields as they were. Fails only
// when the file cannot be read.
Status read_config(TextReader& file, Config* config);

}  // namespace quorveld
