/*
 * Sends ahead of a server client the same requests it will make, using TXMLTarn's URL builders,
 * and stores each answer in the shared FetchedDocuments for the client to find later.
 */
#include "server/server_fetch.h"

#include "base/numbers.h"

namespace tarn {

bool ServerFetch::PlayerAndGames(const std::string& alias, GameListMode mode, DateTime fromDate) {
  const auto answer = into_.Fetch(server_, TXMLTarn::PlayerByAliasUrl(host_, alias));
  // No child, or an id that is absent, not a number or 0, answers false, and then no game list is
  // requested.
  if (!answer || answer->Root().ChildCount() == 0) return false;
  const XmlElement element = answer->Root().Child(0);
  TS_PLAYER player;
  player.player_id = ParseWholeNumberIn<int32_t>(element.Attribute("id").value_or("")).value_or(0);
  player.alies = std::string(element.Attribute("alias").value_or(""));
  if (player.player_id == 0) return false;
  Games(player, mode, fromDate);
  return true;
}

void ServerFetch::Games(const TS_PLAYER& player, GameListMode mode, DateTime fromDate) {
  if (mode == GameListMode::None) return;
  into_.Fetch(server_, TXMLTarn::GameListUrl(host_, mode, player, fromDate));
}

void ServerFetch::Players(const std::vector<int64_t>& ids) {
  for (const int64_t id : ids) {
    if (!into_.Fetch(server_, TXMLTarn::PlayerByIdUrl(host_, id))) return;
  }
}

void ServerFetch::Tournaments() { into_.Fetch(server_, TXMLTarn::TournamentListUrl(host_)); }

}  // namespace tarn
