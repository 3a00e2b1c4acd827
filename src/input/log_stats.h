// What the scan of the mail processor's log found.
#pragma once

#include <cstdint>
#include <string>

namespace quorveld {

// The seven counts of a stretch of the log, each added up as the totals
// are: staying at the 64-bit limit rather than wrapping.
struct MessageCounts {
  std::int64_t inbound = 0;
  std::int64_t outbound = 0;
  std::int64_t echomail_imported = 0;
  std::int64_t echomail_exported = 0;
  std::int64_t netmail_imported = 0;
  std::int64_t netmail_exported = 0;
  std::int64_t dumped = 0;
};

// The counts are the seven totals, summed over every run in the log.
struct LogStats : MessageCounts {
  static constexpr std::size_t kDateLimit = 7;
  static constexpr std::size_t kTimeLimit = 8;

  // The period: the first begin line's date and time, the last begin line's
  // date and the time of the last begin or exit line.
  std::string start_date;
  std::string start_time;
  std::string end_date;
  std::string end_time;
  bool begin_seen = false;

  // What a check of the log reports besides: the lines read (the pieces of
  // at most 256 characters the progress number counts) and the begin lines
  // among them.
  std::int64_t lines = 0;
  std::int64_t begin_lines = 0;
};

}  // namespace quorveld
