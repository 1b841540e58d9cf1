/*
 * Reads the system time zone's standard bias, in minutes west of UTC.
 */
#include <windows.h>

#include "platform/system_time_zone.h"

namespace tarn {

int OsTimeZone::StandardBiasMinutes() const {
  TIME_ZONE_INFORMATION info{};
  GetTimeZoneInformation(&info);
  return static_cast<int>(info.Bias);
}

}  // namespace tarn
