#pragma once

#include <cstdint>
#include <optional>

#include "base/date_time.h"
#include "base/records.h"

namespace tarn {

// The clock fields of one current game.
struct GameClock {
  bool chessClock = false;
  bool newTurn = false;  // the monitored player is to move
  int turnLimit = 0;     // days without chess clock
  DateTime ownTurnDate;
  DateTime competitorTurnDate;
  DateTime activeDeadline;           // chess clock: when the side to move runs out of time
  int64_t passiveRemainingTime = 0;  // chess clock: seconds left to the side not to move
};

// The clock fields of a game as the server lists it.
GameClock ClockOf(const TS_CURRGAME& game);

// The moment the monitored player's time for his move runs out: the chess clock's deadline, or
// `turnLimit` days after the competitor's turn. Nothing while it is not his move.
std::optional<DateTime> OwnDeadline(const GameClock& game);

}  // namespace tarn
