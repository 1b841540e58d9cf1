/*
 * POSIX half: localtime_r fills a tm of the caller's own.
 */
#include "platform/clock_os.h"

namespace tarn {

std::tm LocalCalendarTime(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return local;
}

}  // namespace tarn
