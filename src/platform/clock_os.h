#pragma once

#include <ctime>

namespace tarn {

// The calendar fields of a moment in the system's local time zone, safe to call from any thread.
std::tm LocalCalendarTime(std::time_t moment);

}  // namespace tarn
