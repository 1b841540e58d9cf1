/*
 * Builds the two server addresses of a game's replay, both plain http on the given host.
 */
#include "game/replay_url.h"

namespace tarn {

std::string ReplayPreparationUrl(std::string_view serverHost, int64_t gameId) {
  return "http://" + std::string(serverHost) +
         "/tarn/get_replay.php?act=getreplay&game_id=" + std::to_string(gameId);
}

std::string ReplayFileUrl(std::string_view serverHost, int64_t gameId, int64_t ownTurn,
                          std::string_view ownSide, bool newTurn) {
  // For turn 7, side "pl" gives game_<id>_7_6.rep, or 7_7 on a new turn; any other side gives 7_7,
  // or 8_7 on a new turn.
  int64_t first = ownTurn;
  int64_t second = ownTurn;
  if (ownSide == "pl") {
    if (!newTurn) second = ownTurn - 1;
  } else if (newTurn) {
    first = ownTurn + 1;
  }
  return "http://" + std::string(serverHost) + "/tarn/gamereplays/game_" + std::to_string(gameId) +
         "_" + std::to_string(first) + "_" + std::to_string(second) + ".rep";
}

}  // namespace tarn
