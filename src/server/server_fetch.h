#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/records.h"
#include "platform/fetched_documents.h"
#include "server/xml_tarn.h"

namespace tarn {

// Fetches ahead what a server client will ask for, in the order it asks, from copies taken on
// the user-interface thread: no table is read, so it runs on any thread. A request that fails
// ends the fetch, as it ends the client's operation.
class ServerFetch {
 public:
  ServerFetch(FetchedDocuments& into, XmlLoader& server, std::string host)
      : into_(into), server_(server), host_(std::move(host)) {}

  // The player by alias, then his game list of the mode (none for GameListMode::None), as
  // TXMLTarn::Create asks them. Answers false when the player could not be read.
  bool PlayerAndGames(const std::string& alias, GameListMode mode, DateTime fromDate);
  void Games(const TS_PLAYER& player, GameListMode mode, DateTime fromDate);
  // One request per player, stopping at the first that fails.
  void Players(const std::vector<int64_t>& ids);
  void Tournaments();

 private:
  FetchedDocuments& into_;
  XmlLoader& server_;
  std::string host_;
};

}  // namespace tarn
