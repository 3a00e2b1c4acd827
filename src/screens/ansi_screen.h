// The ANSI bulletin: the boxes of the ASCII bulletin on a coloured band, each
// piece coloured by one of the configured colour pairs, which are written
// exactly as configured.
#pragma once

#include "input/config.h"
#include "input/log_stats.h"
#include "platform/text_file.h"
#include "screens/centred_fields.h"

namespace quorveld {

void write_ansi_screen(TextWriter& file, const Config& config, const LogStats& stats,
                       const CentredFields& fields);

}  // namespace quorveld
