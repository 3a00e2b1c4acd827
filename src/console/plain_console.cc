/*
 * Sends nothing before finish(), which hands the model's text to the sink.
 */
#include "console/plain_console.h"

#include <utility>

namespace quorveld {

PlainConsole::PlainConsole(Sink sink) : sink_(std::move(sink)) {}

void PlainConsole::finish() {
  sink_(screen_.plain_text());
}

}  // namespace quorveld
