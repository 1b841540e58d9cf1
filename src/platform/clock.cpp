/*
 * Reads the system clock as a local DateTime with milliseconds, through each system's thread-safe
 * local conversion.
 */
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/clock_os.h"

namespace tarn {

DateTime SystemClock::Now() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const std::tm local = LocalCalendarTime(t);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  return DateTime::FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min, std::min(local.tm_sec, 59),
                              static_cast<int>(ms.count()))
      .value_or(DateTime());
}

}  // namespace tarn
