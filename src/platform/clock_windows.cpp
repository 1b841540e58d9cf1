/*
 * Windows half: localtime_s, its arguments reversed, fills a local tm.
 */
#include "platform/clock_os.h"

namespace tarn {

std::tm LocalCalendarTime(std::time_t moment) {
  std::tm local{};
  localtime_s(&local, &moment);
  return local;
}

}  // namespace tarn
