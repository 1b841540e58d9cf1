#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarn {

// The server's page that prepares a game's replay; it answers "Error" when there is none.
std::string ReplayPreparationUrl(std::string_view serverHost, int64_t gameId);

// The replay file of a game on the server. Its name holds two turn numbers, which depend on the
// side the monitored player plays and on whether it is his turn.
std::string ReplayFileUrl(std::string_view serverHost, int64_t gameId, int64_t ownTurn,
                          std::string_view ownSide, bool newTurn);

}  // namespace tarn
