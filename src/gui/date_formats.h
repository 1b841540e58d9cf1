#pragma once

#include <QString>
#include <string>

#include "base/date_time.h"

namespace tarn {

// How the windows write dates and times.
struct DateFormats {
  QString date;  // Qt pattern of a date in a grid
  QString time;  // Qt pattern of the time of day in a grid; left out at midnight
  // The time of day of a remaining time, in the core's pattern tokens (HH, mm, ss).
  std::string clockTime = "HH:mm:ss";

  // From a date and a long time pattern. The time zone is left out, since stored times carry
  // none; the clocks take the long time only when it is a 24-hour HH, mm, ss pattern, as a
  // remaining time is no time of day a 12-hour clock could tell.
  static DateFormats FromPatterns(QString date, const QString& longTime);
  // The system's short date and long time.
  static DateFormats System();
};

// A stored date and time in the formats; the time is left out at midnight.
QString DateTimeText(DateTime value, const DateFormats& formats);

}  // namespace tarn
