#include "app/listed_games.h"

#include <utility>

#include "base/numbers.h"
#include "platform/xml.h"
#include "server/server_data_error.h"
#include "server/xml_tarn.h"

namespace tarn {

std::string ListedGames::ProblemText() const {
  if (problems.empty()) return {};
  std::string text = "Left out of the game list, since the server sent them unreadable:";
  for (const std::string& problem : problems) text += "\n" + problem;
  return text;
}

ListedGames ReadListedGames(TXMLTarn& client) {
  ListedGames list;
  list.games.reserve(static_cast<size_t>(client.GameCount));
  for (int i = 0; i < client.GameCount; ++i) {
    try {
      client.ReadGame(i);
      list.games.push_back(std::move(client.Game));
    } catch (const ServerDataError& error) {
      const XmlElement element = client.Document->Root().Child(i);
      if (const auto id = ParseWholeNumberIn<int32_t>(element.Attribute("id").value_or(""))) {
        list.unreadableIds.insert(*id);
        list.problems.push_back("Game " + std::to_string(*id) + ": " + error.what());
      } else {
        list.unreadableWithoutId = true;
        list.problems.push_back("Game number " + std::to_string(i + 1) + ": " + error.what());
      }
    }
  }
  client.ClearGame();
  return list;
}

}  // namespace tarn
