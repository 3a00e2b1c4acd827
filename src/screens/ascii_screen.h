// The ASCII bulletin: a double box of code-page-437 lines holding the titles
// and the period in an upper inner box and the seven totals in a lower one.
#pragma once

#include "input/config.h"
#include "input/log_stats.h"
#include "platform/text_file.h"
#include "screens/centred_fields.h"

namespace quorveld {

void write_ascii_screen(TextWriter& file, const Config& config, const LogStats& stats,
                        const CentredFields& fields);

}  // namespace quorveld
