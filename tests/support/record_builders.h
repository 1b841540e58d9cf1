#pragma once

#include <string>

#include "base/date_time.h"
#include "base/records.h"

namespace tarn::testing {

// A stored player with the fields the windows and their logic show.
inline TS_PLAYER PlayerRecord(int id, const std::string& alias, const std::string& glicko,
                              const std::string& country) {
  TS_PLAYER player;
  player.player_id = id;
  player.alies = alias;
  player.score_glicko = glicko;
  player.country = country;
  return player;
}

// A current game against `competitorName` as the windows and their logic show it: played as "pl"
// with three days a turn, the competitor's last move on 10 January 2024 at 15:00 and the own one
// on 9 January at 12:00.
inline TS_CURRGAME CurrentGameRecord(int id, const std::string& mapId, int competitorId,
                                     const std::string& competitorName) {
  TS_CURRGAME game;
  game.game_id = id;
  game.map_id = mapId;
  game.competitor_id = competitorId;
  game.competitor_name = competitorName;
  game.own_side = "pl";
  game.turn_limit = 3;
  game.own_turn_date = *DateTime::FromFields(2024, 1, 9, 12, 0, 0);
  game.competitor_turn_date = *DateTime::FromFields(2024, 1, 10, 15, 0, 0);
  return game;
}

}  // namespace tarn::testing
