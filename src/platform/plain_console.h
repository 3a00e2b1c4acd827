// The console for a run whose standard output is not a terminal (a nightly
// batch job, a pipe): nothing is sent while the run works, and at the end the
// final screen is printed once as plain text, without escape sequences or
// BEL bytes.
#pragma once

#include <functional>
#include <string_view>

#include "platform/screen_model.h"

namespace quorveld {

class PlainConsole final : public ScreenModel {
 public:
  using Sink = std::function<void(std::string_view bytes)>;

  explicit PlainConsole(Sink sink);

  void finish() override;

 private:
  Sink sink_;
};

}  // namespace quorveld
