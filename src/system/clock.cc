// The part of today's date both systems share: SOURCE_DATE_EPOCH.
#include <cstdlib>
#include <cstring>
#include <optional>

#include "system/clock.h"
#include "system/clock_parts.h"

namespace quorveld {
namespace {

// Takes today from SOURCE_DATE_EPOCH when that holds a usable number, and otherwise asks
// clock_date_today() for the machine's own date.
std::optional<std::chrono::year_month_day> source_date() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr || *epoch == '\0') {
    return std::nullopt;
  }
  char* end = nullptr;
  long long seconds = std::strtoll(epoch, &end, 10);
  if (*end != '\0' || seconds < 0) {
    return std::nullopt;
  }
  // Floors to whole days in UTC, with no time zone applied: 86399 gives 1970-01-01 and 86400 gives
  // 1970-01-02.
  return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds(std::chrono::seconds(seconds))));
}

}  // namespace

std::chrono::year_month_day local_date_today() {
  if (std::optional<std::chrono::year_month_day> fixed = source_date()) {
    return *fixed;
  }
  return clock_date_today();
}

}  // namespace quorveld
