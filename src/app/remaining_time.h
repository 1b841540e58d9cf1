#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/game_clock.h"
#include "store/current_game_clock.h"

namespace tarn {

struct RemainingTimeTexts {
  std::string yourTime;
  std::string competitorTime;
};

// The time left to each side as "N Days " + a time of day in `longTimeFormat`, or "Time expired".
RemainingTimeTexts RemainingTimes(DateTime now, const GameClock& game,
                                  std::string_view longTimeFormat);

// The time from `now` to `deadline` cut (not rounded) to its two largest units: "2 d 20 h",
// "5 h 12 min", "45 min"; "Time expired" once the deadline is reached.
std::string CompactTimeLeft(DateTime now, DateTime deadline);

}  // namespace tarn
