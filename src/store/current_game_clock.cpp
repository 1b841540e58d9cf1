/*
 * Copies the clock columns of the cursor's current row into a GameClock, so that OwnDeadline works
 * on a stored game as it does on a server record.
 */
#include "store/current_game_clock.h"

#include "store/table.h"

namespace tarn {

GameClock CurrentGameClock(const Cursor& games) {
  GameClock game;
  game.chessClock = games.Field("chess_clock").AsBool();
  game.newTurn = games.Field("new_turn").AsBool();
  // The stored integer is narrowed to int for turnLimit.
  game.turnLimit = static_cast<int>(games.Field("turn_limit").AsInt());
  game.ownTurnDate = games.Field("own_turn_date").AsDateTime();
  game.competitorTurnDate = games.Field("competitor_turn_date").AsDateTime();
  game.activeDeadline = games.Field("active_deadline").AsDateTime();
  game.passiveRemainingTime = games.Field("passive_remaining_time").AsInt();
  return game;
}

}  // namespace tarn
