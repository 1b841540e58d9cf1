#include "base/game_clock.h"

#include <cmath>

namespace tarn {

GameClock ClockOf(const TS_CURRGAME& game) {
  GameClock clock;
  clock.chessClock = game.chess_clock;
  clock.newTurn = game.new_turn;
  // Stored rounded, as the games tables keep it.
  clock.turnLimit = static_cast<int>(std::llround(game.turn_limit));
  clock.ownTurnDate = game.own_turn_date;
  clock.competitorTurnDate = game.competitor_turn_date;
  clock.activeDeadline = game.active_deadline;
  clock.passiveRemainingTime = game.passive_remaining_time;
  return clock;
}

std::optional<DateTime> OwnDeadline(const GameClock& game) {
  if (!game.newTurn) return std::nullopt;
  if (game.chessClock) return game.activeDeadline;
  // Whole milliseconds, as the table keeps dates, so the deadline is exact to the millisecond.
  const int64_t ms = game.competitorTurnDate.TotalMilliseconds() +
                     int64_t{game.turnLimit} * static_cast<int64_t>(DateTime::kMsPerDay);
  return DateTime(static_cast<double>(ms) / DateTime::kMsPerDay);
}

}  // namespace tarn
