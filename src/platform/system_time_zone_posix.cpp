#include <algorithm>
#include <ctime>

#include "platform/clock_os.h"
#include "platform/system_time_zone.h"

namespace tarn {
namespace {

// Seconds east of UTC on the first of `month` (0-based) of `year` (years since 1900) at noon.
long OffsetOn(int year, int month) {
  std::tm date{};
  date.tm_year = year;
  date.tm_mon = month;
  date.tm_mday = 1;
  date.tm_hour = 12;
  date.tm_isdst = -1;
  return LocalCalendarTime(std::mktime(&date)).tm_gmtoff;
}

}  // namespace

int OsTimeZone::StandardBiasMinutes() const {
  tzset();  // TZ may have changed since the last look
  const std::tm today = LocalCalendarTime(std::time(nullptr));
  const long standardOffset = std::min(OffsetOn(today.tm_year, 0), OffsetOn(today.tm_year, 6));
  return static_cast<int>(-standardOffset / 60);
}

}  // namespace tarn
